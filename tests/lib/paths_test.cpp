#include "DelDecl.h"
#include "DelFile.h"
#include "DelStr.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(InitEnv, WindowsStyleName) {
    InitEnv("C:\\Program Files\\Tempra\\Tempra.exe", "Tempra_121207", "Tempra_121207");
    EXPECT_EQ(PathApp, "C:\\Program Files\\Tempra\\");
    EXPECT_EQ(NameIni, "C:\\Program Files\\Tempra\\Tempra_121207.ini");
    EXPECT_EQ(HelpPro,
              std::string("C:\\Program Files\\Tempra\\help") + PathDelim + "Tempra_121207.lhp");
    EXPECT_EQ(HelpCaption, "Tempra_121207");
}

TEST(InitEnv, ExecutableNameDoesNotMatter) {
    InitEnv("/opt/tempra/Tempra", "Tempra_121207", "Tempra_121207");
    const std::string Ini = NameIni, Help = HelpPro;
    InitEnv("/opt/tempra/renamed-planner", "Tempra_121207", "Tempra_121207");
    EXPECT_EQ(NameIni, Ini);
    EXPECT_EQ(HelpPro, Help);
    EXPECT_EQ(PathApp, "/opt/tempra/");
    EXPECT_EQ(HelpPro, "/opt/tempra/help/Tempra_121207.lhp");
}

TEST(InitEnv, CyrillicFolderIsFoundOnDisk) {
    const auto Dir = std::filesystem::temp_directory_path() /
                     std::filesystem::path("tempra-Ежедневник-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
    std::ofstream(Dir / "Tempra_121207.ini") << "INTERVALH=5\r\n";

    const std::string AnsiExe = ToAnsi(Dir.string() + "/Tempra");
    InitEnv(AnsiExe, "Tempra_121207", "Tempra_121207");
    EXPECT_EQ(NameAppUTF8, Dir.string() + "/Tempra");
    EXPECT_EQ(PathApp, ToAnsi(Dir.string() + "/"));
    EXPECT_NE(PathApp, Dir.string() + "/") << "the ANSI form has single-byte letters";
    EXPECT_TRUE(FileExists(NameIni));
    EXPECT_FALSE(FileExists(PathApp + "missing.ini"));
    EXPECT_FALSE(FileExists(PathApp.substr(0, PathApp.size() - 1))) << "a folder is no file";
    std::filesystem::remove_all(Dir);
}

} // namespace
