/* Starts a program and prints two figures, in microseconds from just before
   its start: when the X server maps a top-level window of the given name
   (_NET_WM_NAME, UTF-8), and when the program first draws into it (the
   DAMAGE extension), which is what the user first sees. It waits on the
   server's events, so, unlike a polling loop, it costs nothing while the
   program starts. The program is ended once the window is drawn.
   Usage: mapwatch NAME PROGRAM [ARG...]; exits 1 when the program ends or
   30 s pass before such a window is drawn. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

static int has_name(Display* d, Window w, Atom net_wm_name, Atom utf8, const char* name) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* value = NULL;
    int same = 0;
    if (XGetWindowProperty(d, w, net_wm_name, 0, 256, False, utf8, &type, &format, &n, &after,
                           &value) == Success &&
        value != NULL) {
        same = n == strlen(name) && memcmp(value, name, n) == 0;
        XFree(value);
    }
    return same;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: mapwatch NAME PROGRAM [ARG...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "mapwatch: cannot open the display\n");
        return 2;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(d, &damage_event, &damage_error)) {
        fprintf(stderr, "mapwatch: the X server has no DAMAGE extension\n");
        return 2;
    }
    Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const long long start = now_us();
    pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(d));
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const long long limit = start + 30000000LL;
    int found = 0;
    long long mapped_at = 0, drawn_at = 0;
    while (!found) {
        while (!found && XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == CreateNotify) {
                // Before the program can map and draw it: nothing is missed.
                XDamageCreate(d, e.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(d);
            } else if (e.type == MapNotify && mapped_at == 0 &&
                       has_name(d, e.xmap.window, net_wm_name, utf8, argv[1])) {
                mapped_at = now_us();
            } else if (e.type == damage_event + XDamageNotify && mapped_at != 0 &&
                       has_name(d, ((XDamageNotifyEvent*)&e)->drawable, net_wm_name, utf8,
                                argv[1])) {
                drawn_at = now_us();
                found = 1;
            }
        }
        if (found)
            break;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "mapwatch: %s ended without a window\n", argv[2]);
            return 1;
        }
        if (now_us() > limit) {
            fprintf(stderr, "mapwatch: no window from %s within 30 s\n", argv[2]);
            kill(pid, SIGKILL);
            return 1;
        }
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 10);
    }
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    printf("%lld %lld\n", mapped_at - start, drawn_at - start);
    return 0;
}
