#pragma once
// What each window program does first, before its QApplication exists (and
// after answering --help and --version, lib/cmdline.h): names its desktop
// entry, takes the X11 platform on a Wayland desktop where XWayland answers
// (the windows place themselves by absolute positions, which Wayland does
// not allow) and Wayland's own where it does not, and, when no display can
// be opened or its Qt plugin is missing, says so in one line instead of
// letting Qt abort.

#include <string>
#include <string_view>
#include <vector>

// Returns the exit code to end with at once, or -1 to go on. Program is the
// name the user knows ("Tempra" also for tempra-window).
int PrepareGuiStart(const char* Program, int argc, char** argv);

// True when a platform Qt may use (QT_QPA_PLATFORM, "-platform NAME" in
// argv, or the default) has its plugin and can reach its display. Platforms
// without a display (offscreen, minimal, ...) always can.
bool DisplayReachable(int argc, char** argv);

// The folders Qt looks in for platform plugins, in its order.
std::vector<std::string> PlatformPluginDirs();

// True when one of Dirs holds the plugin of the platform Name ("xcb",
// "wayland", "wayland-egl", ...).
bool PlatformPluginThere(std::string_view Name, const std::vector<std::string>& Dirs);

// "<Program>: нет дисплея (DISPLAY не задан или недоступен)"
std::string NoDisplayLine(const char* Program);
