/*
 * Tests the checks a window program makes before creating Qt: whether a platform can reach its
 * display, what PrepareGuiStart returns and leaves in QT_QPA_PLATFORM, where platform plugins are
 * looked for, and the no-display line. TEnv sets the display variables for one case and restores
 * them when it goes out of scope, so cases run in a loop do not leak into each other. In these
 * cases PrepareGuiStart returns -1 where the start goes on and 1 where it is refused.
 */
#include "platform/guistart.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// Sets the display variables for one case and puts the old values back.
class TEnv {
public:
    // Each variable's earlier value is saved before it is overwritten, an absent one as nullopt,
    // so the destructor can unset it again instead of leaving an empty string behind.
    TEnv(std::map<std::string, std::optional<std::string>> Vars) {
        for (const auto& [Name, Value] : Vars) {
            const char* Old = std::getenv(Name.c_str());
            Saved[Name] = Old ? std::optional<std::string>(Old) : std::nullopt;
            Set(Name, Value);
        }
    }
    ~TEnv() {
        for (const auto& [Name, Value] : Saved)
            Set(Name, Value);
    }

private:
    // nullopt means unset, not empty: an empty QT_QPA_PLATFORM and a missing one are different
    // cases.
    static void Set(const std::string& Name, const std::optional<std::string>& Value) {
        if (Value)
            setenv(Name.c_str(), Value->c_str(), 1);
        else
            unsetenv(Name.c_str());
    }
    std::map<std::string, std::optional<std::string>> Saved;
};

// A named nullopt keeps the case tables short; it converts to any optional field.
const std::nullopt_t Unset = std::nullopt;

// Args is taken by value so its strings own writable buffers. Argv points into them, so it is only
// valid during this call, and it holds exactly Args.size() pointers with no null entry at the end.
bool Reachable(std::vector<std::string> Args) {
    std::vector<char*> Argv;
    for (auto& A : Args)
        Argv.push_back(A.data());
    return DisplayReachable(static_cast<int>(Argv.size()), Argv.data());
}

// No X server listens on display 99 here, and no Wayland socket exists.
TEST(GuiStart, WhichPlatformsCanReachTheirDisplay) {
    // Each case gives the three variables (nullopt for unset), the command line, and whether a
    // display should count as reachable.
    struct {
        std::optional<std::string> Platform, Display, Wayland;
        std::vector<std::string> Args;
        bool Reachable;
    } Cases[] = {
        {Unset, Unset, Unset, {"prog"}, false},
        {Unset, ":99", Unset, {"prog"}, false},
        {"xcb", Unset, Unset, {"prog"}, false},
        {"xcb", ":99", Unset, {"prog"}, false},
        {Unset, Unset, "wayland-99", {"prog"}, false},
        {"wayland", Unset, "wayland-99", {"prog"}, false},
        // An explicit platform without a display is the user's choice.
        {"offscreen", Unset, Unset, {"prog"}, true},
        {"minimal:enable_fonts", Unset, Unset, {"prog"}, true},
        // A list is tried in its order, as Qt does.
        {"wayland;xcb;offscreen", Unset, Unset, {"prog"}, true},
        {"wayland;xcb", ":99", Unset, {"prog"}, false},
        // "-platform" on the command line wins over the variable.
        {"xcb", Unset, Unset, {"prog", "-platform", "offscreen"}, true},
        {"offscreen", Unset, Unset, {"prog", "-platform", "xcb"}, false},
        {"xcb", Unset, Unset, {"prog", "--platform", "offscreen"}, true},
    };
    // XDG_RUNTIME_DIR points at a missing folder, so a WAYLAND_DISPLAY name cannot resolve to a
    // real socket of the session running the tests.
    for (const auto& C : Cases) {
        TEnv Env({{"QT_QPA_PLATFORM", C.Platform},
                  {"DISPLAY", C.Display},
                  {"WAYLAND_DISPLAY", C.Wayland},
                  {"XDG_RUNTIME_DIR", "/nonexistent"}});
        // "-" marks an unset variable in the failure message, and the last argument shows any
        // -platform choice.
        EXPECT_EQ(Reachable(C.Args), C.Reachable)
            << C.Platform.value_or("-") << " " << C.Display.value_or("-") << " "
            << C.Wayland.value_or("-") << " " << C.Args.back();
    }
}

TEST(GuiStart, X11IsTheDefaultOnWaylandAndAnExplicitChoiceStays) {
    std::string Prog = "prog";
    char* Argv[] = {Prog.data()};
    {
        // Display :99 has no server and the runtime folder is missing, so the start is refused
        // with 1 and no platform is chosen on the program's behalf.
        TEnv Env({{"QT_QPA_PLATFORM", Unset},
                  {"DISPLAY", ":99"},
                  {"WAYLAND_DISPLAY", "wayland-0"},
                  {"XDG_RUNTIME_DIR", "/nonexistent"}});
        EXPECT_EQ(PrepareGuiStart("Tempra", 1, Argv), 1); // neither answers
        EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    }
    {
        // An explicit offscreen goes on with -1 and stays as set, even though both DISPLAY and
        // WAYLAND_DISPLAY name displays.
        TEnv Env({{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":99"}, {"WAYLAND_DISPLAY", "w"}});
        EXPECT_EQ(PrepareGuiStart("Tempra", 1, Argv), -1);
        EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
        // The menu entry's name, for docks and Wayland compositors.
        EXPECT_EQ(QGuiApplication::desktopFileName(), "tempra");
    }
}

// A socket at WAYLAND_DISPLAY: one a compositor left behind when it ended,
// and one that takes connections. Only the second is a display; the first
// used to reach Qt, which then aborted.
TEST(GuiStart, WaylandAloneIsTakenOnlyWhereACompositorAnswers) {
    // The sockets are made in a fresh temporary folder so that WAYLAND_DISPLAY can name them
    // relative to XDG_RUNTIME_DIR.
    QTemporaryDir Runtime;
    ASSERT_TRUE(Runtime.isValid());
    // Binding creates the socket file without listening on it. After close the file stays, just as
    // a dead compositor's does, but a connect to it is refused.
    const auto Bound = [&](const std::string& Name) {
        const std::string Path = Runtime.path().toStdString() + "/" + Name;
        sockaddr_un A{};
        A.sun_family = AF_UNIX;
        std::memcpy(A.sun_path, Path.data(), Path.size());
        const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(::bind(Fd, reinterpret_cast<sockaddr*>(&A), sizeof A), 0);
        return Fd;
    };
    ::close(Bound("wayland-left"));
    const int Live = Bound("wayland-live");
    // This one listens, so a connect to it succeeds and it passes as a live compositor.
    ASSERT_EQ(::listen(Live, 4), 0);
    // Whether the wayland plugin is installed on this machine decides the live cases. Without it
    // the start is refused even though a compositor answers.
    const bool Plugin = PlatformPluginThere("wayland", PlatformPluginDirs());

    std::string Prog = "prog";
    char* Argv[] = {Prog.data()};
    // With the stale socket the start is refused and any explicit choice is left untouched. With
    // the live socket and the plugin, the platform becomes plain wayland, even when a list named
    // xcb first. DISPLAY is unset, so xcb has nothing to reach.
    const struct {
        const char* Socket;
        std::optional<std::string> Platform;
        int Code;
        std::optional<std::string> Chosen;
    } Cases[] = {
        {"wayland-left", Unset, 1, Unset},
        {"wayland-left", "wayland", 1, "wayland"},
        {"wayland-left", "wayland;xcb", 1, "wayland;xcb"},
        {"wayland-live", Unset, Plugin ? -1 : 1,
         Plugin ? std::optional<std::string>("wayland") : Unset},
        {"wayland-live", "xcb;wayland", Plugin ? -1 : 1,
         Plugin ? "wayland" : std::optional<std::string>("xcb;wayland")},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Socket) + " " + C.Platform.value_or("-"));
        TEnv Env({{"QT_QPA_PLATFORM", C.Platform},
                  {"DISPLAY", Unset},
                  {"WAYLAND_DISPLAY", C.Socket},
                  {"XDG_RUNTIME_DIR", Runtime.path().toStdString()}});
        EXPECT_EQ(PrepareGuiStart("Tempra", 1, Argv), C.Code);
        const char* Now = std::getenv("QT_QPA_PLATFORM");
        EXPECT_EQ(Now ? std::optional<std::string>(Now) : Unset, C.Chosen);
    }
    ::close(Live);
}

// Without its plugin a display platform cannot start: Qt would abort.
TEST(GuiStart, APlatformNeedsItsPlugin) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Plugins = Dir.path().toStdString();
    // Each plugin file holds one byte, so the check must work by file name (libq<name>.so) in each
    // folder, not by loading the file.
    std::ofstream(Plugins + "/libqxcb.so").put('x');
    std::ofstream(Plugins + "/libqwayland-egl.so").put('x');
    EXPECT_TRUE(PlatformPluginThere("xcb", {Plugins}));
    EXPECT_TRUE(PlatformPluginThere("wayland-egl", {"/nonexistent", Plugins}));
    // wayland-egl alone does not satisfy plain wayland. Once libqwayland-generic.so exists it
    // does, and anything after a colon is ignored.
    EXPECT_FALSE(PlatformPluginThere("wayland", {Plugins}));
    EXPECT_FALSE(PlatformPluginThere("xcb", {"/nonexistent"}));
    std::ofstream(Plugins + "/libqwayland-generic.so").put('x');
    EXPECT_TRUE(PlatformPluginThere("wayland", {Plugins}));
    EXPECT_TRUE(PlatformPluginThere("wayland:option", {Plugins}));
    // Qt's own folder is among those looked in, after the user's.
    TEnv Env({{"QT_QPA_PLATFORM_PLUGIN_PATH", Plugins}});
    // With QT_QPA_PLATFORM_PLUGIN_PATH set, that folder comes first and at least one more follows.
    // Finding offscreen there relies on Qt's installed plugins.
    const std::vector<std::string> Dirs = PlatformPluginDirs();
    ASSERT_GE(Dirs.size(), 2u);
    EXPECT_EQ(Dirs.front(), Plugins);
    EXPECT_TRUE(PlatformPluginThere("offscreen", Dirs));
}

TEST(GuiStart, NoDisplayLine) {
    // The program name comes first, then a fixed line about the missing display.
    EXPECT_EQ(NoDisplayLine("Setupnote"),
              "Setupnote: нет дисплея (DISPLAY не задан или недоступен)");
}

} // namespace
