#include "platform/guistart.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A compositor that takes a connection, not only a socket file left behind
// by one that ended.
bool WaylandAnswers() {
    std::string Socket = Env("WAYLAND_DISPLAY");
    if (Socket.empty())
        Socket = "wayland-0";
    if (Socket.front() != '/') {
        const std::string Runtime = Env("XDG_RUNTIME_DIR");
        if (Runtime.empty())
            return false;
        Socket = Runtime + "/" + Socket;
    }
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (Socket.size() >= sizeof Address.sun_path)
        return false;
    std::memcpy(Address.sun_path, Socket.data(), Socket.size());
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Fd < 0)
        return false;
    const bool Connected =
        ::connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0;
    ::close(Fd);
    return Connected;
}

// The file of Qt's platform plugin for Name, as Qt names them.
std::string PluginFile(std::string_view Name) {
    if (Name == "wayland")
        return "libqwayland-generic.so";
    return "libq" + std::string(Name) + ".so";
}

// One platform name of a list such as "wayland;xcb", options after ":" cut.
// A display platform needs its plugin too: Qt aborts on a name it cannot load.
bool PlatformReachable(std::string_view Name, const std::vector<std::string>& PluginDirs) {
    Name = Name.substr(0, Name.find(':'));
    const bool X11 = Name == "xcb", Wayland = Name.substr(0, 7) == "wayland";
    if (!X11 && !Wayland)
        return true; // offscreen, minimal, vnc, eglfs ...: no display to reach
    if (!PlatformPluginThere(Name, PluginDirs))
        return false;
    return X11 ? X11Opens() : WaylandAnswers();
}

std::string PlatformChoice(int argc, char** argv, bool& Explicit) {
    std::string Platforms = Env("QT_QPA_PLATFORM");
    for (int I = 1; I + 1 < argc; ++I)
        if (std::string_view(argv[I]) == "-platform" || std::string_view(argv[I]) == "--platform")
            Platforms = argv[I + 1];
    Explicit = !Platforms.empty();
    if (!Explicit) {
        // Through XWayland where both are there (the windows place themselves
        // by absolute positions), natively where the X server does not answer.
        const bool X = !Env("DISPLAY").empty(), W = !Env("WAYLAND_DISPLAY").empty();
        Platforms = X && W ? "xcb;wayland" : W ? "wayland;xcb" : "xcb";
    }
    return Platforms;
}

// The first platform of the list that can start, or empty.
std::string FirstReachable(std::string_view Rest) {
    const std::vector<std::string> Dirs = PlatformPluginDirs();
    while (true) {
        const auto Cut = Rest.find(';');
        if (PlatformReachable(Rest.substr(0, Cut), Dirs))
            return std::string(Rest.substr(0, Cut));
        if (Cut == std::string_view::npos)
            return {};
        Rest.remove_prefix(Cut + 1);
    }
}

} // namespace

std::vector<std::string> PlatformPluginDirs() {
    std::vector<std::string> Dirs;
    if (const std::string Own = Env("QT_QPA_PLATFORM_PLUGIN_PATH"); !Own.empty())
        Dirs.push_back(Own);
    const std::string Copy = Env("QT_PLUGIN_PATH");
    for (std::string_view Rest = Copy; !Rest.empty();) {
        const auto Cut = Rest.find(':');
        if (Cut != 0)
            Dirs.push_back(std::string(Rest.substr(0, Cut)) + "/platforms");
        if (Cut == std::string_view::npos)
            break;
        Rest.remove_prefix(Cut + 1);
    }
    Dirs.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
    return Dirs;
}

bool PlatformPluginThere(std::string_view Name, const std::vector<std::string>& Dirs) {
    const std::string File = PluginFile(Name.substr(0, Name.find(':')));
    std::error_code Ec;
    for (const std::string& Dir : Dirs)
        if (std::filesystem::is_regular_file(Dir + "/" + File, Ec))
            return true;
    return false;
}

bool DisplayReachable(int argc, char** argv) {
    bool Explicit = false;
    return !FirstReachable(PlatformChoice(argc, argv, Explicit)).empty();
}

std::string NoDisplayLine(const char* Program) {
    return std::string(Program) + ": нет дисплея (DISPLAY не задан или недоступен)";
}

int PrepareGuiStart(const char* Program, int argc, char** argv) {
    bool Explicit = false;
    const std::string Platforms = PlatformChoice(argc, argv, Explicit);
    const std::string Chosen = FirstReachable(Platforms);
    if (Chosen.empty()) {
        std::fprintf(stderr, "%s\n", NoDisplayLine(Program).c_str());
        return 1;
    }
    // Qt is given the one that can start: it aborts where the first of a list
    // fails in a way it does not try the next for. An explicit single choice
    // stays as it is.
    if (!Explicit || Platforms.find(';') != std::string::npos)
        setenv("QT_QPA_PLATFORM", Chosen.c_str(), 1);
    // Docks and compositors match the windows to the menu entry tempra.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("tempra"));
    FindTahoma = true;
    return -1;
}
