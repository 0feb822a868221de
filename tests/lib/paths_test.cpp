/*
 * Checks how program paths are derived. InitEnv builds the folder, ini and help names from the
 * executable's path and two names. OwnProgramPath finds the running executable, and StoredPath and
 * PathFromStored convert a path to and from Edit_Tempra.Ini. Several tests create real folders
 * under the system temp directory, with the process id in the name, and remove them at the end.
 */
#include "lib/paths.h"
#include "lib/shortstring.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(InitEnv, WindowsStyleName) {
    // Only the part up to the last backslash is kept as PathApp, delimiter included. The ini is
    // PathApp plus the second name and ".ini". The help file sits in a help subfolder joined with
    // PathDelim, and the third name becomes HelpCaption.
    const TProgramPaths P =
        InitEnv("C:\\Program Files\\Tempra\\Tempra.exe", "Tempra_121207", "Tempra_121207");
    EXPECT_EQ(P.PathApp, "C:\\Program Files\\Tempra\\");
    EXPECT_EQ(P.NameIni, "C:\\Program Files\\Tempra\\Tempra_121207.ini");
    EXPECT_EQ(P.HelpPro,
              std::string("C:\\Program Files\\Tempra\\help") + PathDelim + "Tempra_121207.lhp");
    EXPECT_EQ(P.HelpCaption, "Tempra_121207");
}

TEST(InitEnv, ExecutableNameDoesNotMatter) {
    const TProgramPaths A = InitEnv("/opt/tempra/Tempra", "Tempra_121207", "Tempra_121207");
    const TProgramPaths B =
        InitEnv("/opt/tempra/renamed-planner", "Tempra_121207", "Tempra_121207");
    // Both executables share one folder, so only that folder feeds the derived names, and the
    // file's own name is dropped.
    EXPECT_EQ(B.NameIni, A.NameIni);
    EXPECT_EQ(B.HelpPro, A.HelpPro);
    EXPECT_EQ(B.PathApp, "/opt/tempra/");
    EXPECT_EQ(B.HelpPro, "/opt/tempra/help/Tempra_121207.lhp");
}

TEST(InitEnv, CyrillicFolderIsFoundOnDisk) {
    const auto Dir = std::filesystem::temp_directory_path() /
                     std::filesystem::path("tempra-Ежедневник-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
    std::ofstream(Dir / "Tempra_121207.ini") << "INTERVALH=5\r\n";

    // Writing a real ini first lets FileExists prove that NameIni names a file on disk, not just a
    // text that looks right.
    const TProgramPaths P = InitEnv(Dir.string() + "/Tempra", "Tempra_121207", "Tempra_121207");
    EXPECT_EQ(P.NameAppUTF8, Dir.string() + "/Tempra");
    EXPECT_EQ(P.PathApp, Dir.string() + "/") << "the system's own bytes, not Windows-1251";
    EXPECT_TRUE(FileExists(P.NameIni));
    EXPECT_FALSE(FileExists(P.PathApp + "missing.ini"));
    // Dropping the trailing slash leaves the folder's own name, which FileExists must reject.
    EXPECT_FALSE(FileExists(P.PathApp.substr(0, P.PathApp.size() - 1))) << "a folder is no file";
    std::filesystem::remove_all(Dir);
}

// Any folder name works: the names never pass through Windows-1251.
TEST(InitEnv, FolderNamesOutsideTheCodePage) {
    for (const std::string Name : {"müller", "café", "планы 🎂"}) {
        const auto Dir = std::filesystem::temp_directory_path() /
                         ("tempra-" + Name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        std::ofstream(Dir / "Tempra_121207.ini") << "INTERVALH=5\r\n";
        const TProgramPaths P =
            InitEnv((Dir / "Tempra").string(), "Tempra_121207", "Tempra_121207");
        EXPECT_EQ(P.PathApp, Dir.string() + "/") << Name;
        // FileNameText turns NameIni into the text compared here with the path built by
        // std::filesystem.
        EXPECT_EQ(FileNameText(P.NameIni), (Dir / "Tempra_121207.ini").string()) << Name;
        EXPECT_TRUE(FileExists(P.NameIni)) << Name;
        std::filesystem::remove_all(Dir);
    }
}

// The running program's own file, whatever argv[0] says.
TEST(OwnProgramPath, IsTheRunningExecutable) {
    // The argument is a made-up relative name, and lib_test is the file name of this test program.
    const std::filesystem::path Self = OwnProgramPath("some/other/name");
    EXPECT_TRUE(Self.is_absolute()) << Self;
    EXPECT_EQ(Self.filename(), "lib_test");
    EXPECT_TRUE(std::filesystem::equivalent(Self, "/proc/self/exe"));
    // A null argument must lead to the same path.
    EXPECT_EQ(OwnProgramPath(nullptr), Self.string());
}

// Edit_Tempra.Ini: Windows-1251 where the page holds the path, else the
// system's bytes; reading takes an existing file's name as it is.
TEST(StoredPath, WindowsCodePageWhereItCan) {
    EXPECT_EQ(StoredPath("/opt/Дела/Tempra"), ToAnsi("/opt/Дела/Tempra"));
    EXPECT_EQ(StoredPath("/opt/tempra/Tempra"), "/opt/tempra/Tempra");
    for (const std::string Name : {"/home/müller/Tempra", "/tmp/café/Tempra", "/tmp/🎂/Tempra"})
        EXPECT_EQ(StoredPath(Name), Name);

    EXPECT_EQ(PathFromStored(ToAnsi("/opt/Дела/Tempra")), "/opt/Дела/Tempra");
    // Empty stored text gives an empty path.
    EXPECT_EQ(PathFromStored(""), "");
    const auto Dir =
        std::filesystem::temp_directory_path() / ("tempra-café-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
    // An empty file makes the é path exist, and that decides whether its UTF-8 bytes are taken as
    // they are on reading.
    std::ofstream(Dir / "Tempra") << "";
    const std::string Planner = (Dir / "Tempra").string();
    EXPECT_EQ(PathFromStored(StoredPath(Planner)), Planner);
    std::filesystem::remove_all(Dir);
}

} // namespace
