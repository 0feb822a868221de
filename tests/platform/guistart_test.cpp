#include "platform/guistart.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the display variables for one case and puts the old values back.
class TEnv {
public:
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
    static void Set(const std::string& Name, const std::optional<std::string>& Value) {
        if (Value)
            setenv(Name.c_str(), Value->c_str(), 1);
        else
            unsetenv(Name.c_str());
    }
    std::map<std::string, std::optional<std::string>> Saved;
};

const std::nullopt_t Unset = std::nullopt;

bool Reachable(std::vector<std::string> Args) {
    std::vector<char*> Argv;
    for (auto& A : Args)
        Argv.push_back(A.data());
    return DisplayReachable(static_cast<int>(Argv.size()), Argv.data());
}

// No X server listens on display 99 here, and no Wayland socket exists.
TEST(GuiStart, WhichPlatformsCanReachTheirDisplay) {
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
    for (const auto& C : Cases) {
        TEnv Env({{"QT_QPA_PLATFORM", C.Platform},
                  {"DISPLAY", C.Display},
                  {"WAYLAND_DISPLAY", C.Wayland},
                  {"XDG_RUNTIME_DIR", "/nonexistent"}});
        EXPECT_EQ(Reachable(C.Args), C.Reachable)
            << C.Platform.value_or("-") << " " << C.Display.value_or("-") << " "
            << C.Wayland.value_or("-") << " " << C.Args.back();
    }
}

TEST(GuiStart, X11IsTheDefaultOnWaylandAndAnExplicitChoiceStays) {
    std::string Prog = "prog";
    char* Argv[] = {Prog.data()};
    {
        TEnv Env(
            {{"QT_QPA_PLATFORM", Unset}, {"DISPLAY", ":99"}, {"WAYLAND_DISPLAY", "wayland-0"}});
        EXPECT_EQ(PrepareGuiStart("Tempra", 1, Argv), 1); // :99 does not answer
        EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
    }
    {
        TEnv Env({{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":99"}, {"WAYLAND_DISPLAY", "w"}});
        EXPECT_EQ(PrepareGuiStart("Tempra", 1, Argv), -1);
        EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
        // The menu entry's name, for docks and Wayland compositors.
        EXPECT_EQ(QGuiApplication::desktopFileName(), "tempra");
    }
    {
        // Wayland alone: no X display to go through, the platform is left to Qt.
        TEnv Env({{"QT_QPA_PLATFORM", Unset}, {"DISPLAY", Unset}, {"WAYLAND_DISPLAY", "w"}});
        PrepareGuiStart("Tempra", 1, Argv);
        EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    }
}

TEST(GuiStart, NoDisplayLine) {
    EXPECT_EQ(NoDisplayLine("Setupnote"),
              "Setupnote: нет дисплея (DISPLAY не задан или недоступен)");
}

} // namespace
