#pragma once
// What each window program does first, before its QApplication exists (and
// after answering --help and --version, lib/cmdline.h): names its desktop
// entry, takes the X11
// platform on a Wayland desktop (the windows place themselves by absolute
// positions, which Wayland does not allow), and, when no display can be
// opened, says so in one line instead of letting Qt abort.

#include <string>

// Returns the exit code to end with at once, or -1 to go on. Program is the
// name the user knows ("Tempra" also for tempra-window).
int PrepareGuiStart(const char* Program, int argc, char** argv);

// True when the platform Qt will use (QT_QPA_PLATFORM, "-platform NAME" in
// argv, or the default) can reach its display. Platforms without one
// (offscreen, minimal, ...) always can.
bool DisplayReachable(int argc, char** argv);

// "<Program>: нет дисплея (DISPLAY не задан или недоступен)"
std::string NoDisplayLine(const char* Program);
