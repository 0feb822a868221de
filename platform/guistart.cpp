#include "platform/guistart.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

bool FindTahoma = false;

// Debian's fonts-wine has a Tahoma with the metrics the layouts were made
// for, outside fontconfig's folders. Our programs take it when fontconfig
// offers no Tahoma; the rest of the desktop is left as it is.
void AddWineTahoma() {
    if (!FindTahoma || QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;
    for (const char* File : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") +
                                          QLatin1String(File));
}
Q_COREAPP_STARTUP_FUNCTION(AddWineTahoma)

std::string Env(const char* Name) {
    const char* V = std::getenv(Name);
    return V != nullptr ? V : "";
}

// The probe's connection stays open until the application has its own: an
// X server with no client left may reset, and would then refuse the next
// connection for a moment (Xvfb under xvfb-run does).
Display* Probe = nullptr;

void CloseProbe() {
    if (Probe != nullptr)
        XCloseDisplay(Probe);
    Probe = nullptr;
}
Q_COREAPP_STARTUP_FUNCTION(CloseProbe)

bool X11Opens() {
    if (Env("DISPLAY").empty())
        return false;
    CloseProbe();
    Probe = XOpenDisplay(nullptr);
    return Probe != nullptr;
}

bool WaylandSocketThere() {
    std::string Socket = Env("WAYLAND_DISPLAY");
    if (Socket.empty())
        Socket = "wayland-0";
    if (Socket.front() != '/') {
        const std::string Runtime = Env("XDG_RUNTIME_DIR");
        if (Runtime.empty())
            return false;
        Socket = Runtime + "/" + Socket;
    }
    std::error_code Ec;
    return std::filesystem::is_socket(Socket, Ec);
}

// One platform name of a list such as "wayland;xcb", options after ":" cut.
bool PlatformReachable(std::string_view Name) {
    Name = Name.substr(0, Name.find(':'));
    if (Name == "xcb")
        return X11Opens();
    if (Name.substr(0, 7) == "wayland")
        return WaylandSocketThere();
    return true; // offscreen, minimal, vnc, eglfs ...: no display to reach
}

} // namespace

bool DisplayReachable(int argc, char** argv) {
    std::string Platforms = Env("QT_QPA_PLATFORM");
    for (int I = 1; I + 1 < argc; ++I)
        if (std::string_view(argv[I]) == "-platform" || std::string_view(argv[I]) == "--platform")
            Platforms = argv[I + 1];
    if (Platforms.empty())
        Platforms = Env("DISPLAY").empty() && !Env("WAYLAND_DISPLAY").empty() ? "wayland" : "xcb";
    std::string_view Rest = Platforms;
    while (true) {
        const auto Cut = Rest.find(';');
        if (PlatformReachable(Rest.substr(0, Cut)))
            return true;
        if (Cut == std::string_view::npos)
            return false;
        Rest.remove_prefix(Cut + 1);
    }
}

std::string NoDisplayLine(const char* Program) {
    return std::string(Program) + ": нет дисплея (DISPLAY не задан или недоступен)";
}

int PrepareGuiStart(const char* Program, int argc, char** argv) {
    // Through XWayland where both are there; an explicit choice is kept.
    if (Env("QT_QPA_PLATFORM").empty() && !Env("WAYLAND_DISPLAY").empty() &&
        !Env("DISPLAY").empty())
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (!DisplayReachable(argc, argv)) {
        std::fprintf(stderr, "%s\n", NoDisplayLine(Program).c_str());
        return 1;
    }
    // Docks and compositors match the windows to the menu entry tempra.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("tempra"));
    FindTahoma = true;
    return -1;
}
