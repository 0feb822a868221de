"""The accessibility stack the tests read the programs through.

A test runs inside its own D-Bus session (dbus-run-session), with its own
Xvfb display and at-spi2-core's bus launcher, and reads the programs as a
screen reader does: over AT-SPI, through gi.repository.Atspi. Every wait is
bounded; on a failure the tree of the windows concerned is printed.
"""

import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77
IN_SESSION = "TEMPRA_A11Y_SESSION"
FAKETIME_LIBS = (
    "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
    "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
    "/usr/lib/faketime/libfaketime.so.1",
)
BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
DATA_FILES = ("HolyDay.Dat", "HolyDayGlyph.Dat", "Job.Dat", "JobRep.Dat",
              "HolyDay.Old", "HolyDayGlyph.Old", "Job.Old", "JobRep.Old", "Tempra_121207.ini")

Atspi = None
GLib = None


class Failure(Exception):
    pass


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def first_existing(paths):
    return next((p for p in paths if os.path.exists(p)), None)


def missing_tools():
    missing = [t for t in ("Xvfb", "dbus-run-session", "xdotool") if shutil.which(t) is None]
    if first_existing(BUS_LAUNCHERS) is None:
        missing.append("at-spi2-core")
    if first_existing(FAKETIME_LIBS) is None:
        missing.append("libfaketime")
    probe = subprocess.run(
        [sys.executable, "-c", "import gi; gi.require_version('Atspi', '2.0')"],
        capture_output=True)
    if probe.returncode != 0:
        missing.append("python3-pyatspi (gir1.2-atspi-2.0)")
    return missing


def options(argv=None):
    import argparse
    parser = argparse.ArgumentParser()
    for name in ("front", "window", "launcher", "setupnote", "examples"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--panes-pending", action="store_true")
    return parser.parse_args((sys.argv if argv is None else argv)[1:])


def run(test, argv=None):
    """Runs test(Session) inside a fresh D-Bus session; the process's exit code."""
    argv = sys.argv if argv is None else argv
    if os.environ.get(IN_SESSION) != "1":
        missing = missing_tools()
        if missing:
            skip("not installed: " + ", ".join(missing) + " (scripts/deps installs them)")
        if subprocess.run(["dbus-run-session", "--", "true"], capture_output=True,
                          timeout=30).returncode != 0:
            skip("dbus-run-session cannot start a session bus here")
        env = dict(os.environ, **{IN_SESSION: "1"})
        try:
            done = subprocess.run(["dbus-run-session", "--", sys.executable] + argv, env=env,
                                  timeout=500)
        except subprocess.TimeoutExpired:
            print("FAIL: the test did not end within 500 s")
            return 1
        return done.returncode
    session = Session()
    try:
        session.start()
        test(session)
        print("PASS")
        return 0
    except Failure as e:
        print("FAIL: " + str(e))
        session.dump_all()
        return 1
    except Exception:
        traceback.print_exc()
        session.dump_all()
        return 1
    finally:
        session.stop()


class Session:
    def __init__(self):
        self.procs = []
        self.programs = []
        self.display = None
        self.current_app = None
        self.workdir = tempfile.mkdtemp(prefix="tempra-a11y-")

    # The display, the accessibility bus, Atspi.
    def start(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.procs.append(xvfb)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 1)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip():
            self.stop()
            skip("Xvfb could not start a display here")
        self.display = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.display
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        launcher = first_existing(BUS_LAUNCHERS)
        self.procs.append(subprocess.Popen([launcher, "--launch-immediately"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        global Atspi, GLib
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi as A, GLib as G
        Atspi, GLib = A, G
        deadline = time.monotonic() + 30
        while True:
            try:
                Atspi.get_desktop(0).get_child_count()
                break
            except Exception as e:
                if time.monotonic() > deadline:
                    raise Failure("the accessibility bus did not answer within 30 s: %s" % e)
                time.sleep(0.2)

    def stop(self):
        for p in reversed(self.programs + self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(timeout=5)
        self.programs = []
        self.procs = []
        shutil.rmtree(self.workdir, ignore_errors=True)

    # Programs.
    def folder(self, name, sources, programs):
        """A planner folder: copies of the files in sources, then the programs."""
        folder = os.path.join(self.workdir, name)
        os.makedirs(folder)
        for src in sources:
            if os.path.isdir(src):
                for entry in os.listdir(src):
                    if entry in DATA_FILES:
                        shutil.copy(os.path.join(src, entry), folder)
            else:
                shutil.copy(src, folder)
        for target, src in programs.items():
            dest = os.path.join(folder, target)
            if os.path.isdir(src):
                shutil.copytree(src, dest)
            else:
                shutil.copy(src, dest)
        return folder

    def planner_folder(self, name, opts, data=None):
        """A planner folder with the given data (examples/ by default) and the
        planner's programs: the dynamic front, so that a preloaded clock
        reaches it, the window program, its help and pictures."""
        built = os.path.dirname(opts.window)
        programs = {"Tempra": opts.front, "tempra-window": opts.window,
                    "help": os.path.join(built, "help")}
        for picture in ("heart24.bmp", "cookie24.bmp", "repeate.bmp"):
            programs[picture] = os.path.join(built, picture)
        return self.folder(name, [data or opts.examples], programs)

    def start_program(self, folder, args, today=None):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
        # A desktop that turned Qt's bridge off must not turn it off here.
        env.pop("QT_ACCESSIBILITY", None)
        if today is not None:
            env["LD_PRELOAD"] = first_existing(FAKETIME_LIBS)
            env["FAKETIME"] = "@" + today
            env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
        log = open(os.path.join(self.workdir, os.path.basename(args[0]) + ".log"), "ab")
        p = subprocess.Popen(args, cwd=folder, env=env, stdout=log, stderr=log)
        self.programs.append(p)
        return p

    def end_program(self, p, limit=10):
        if p.poll() is None:
            p.terminate()
        try:
            p.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait(timeout=5)

    # Reading the tree.
    def pump(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def app(self, pid, limit=30):
        """The accessible application of process pid."""
        def find():
            desktop = Atspi.get_desktop(0)
            desktop.clear_cache()
            for i in range(desktop.get_child_count()):
                a = desktop.get_child_at_index(i)
                if a is not None and safe(a.get_process_id) == pid:
                    a.set_cache_mask(Atspi.Cache.NONE)
                    return a
            return None
        return self.wait(find, "the application of process %d on the accessibility bus" % pid,
                         limit)

    def windows(self, app):
        app.clear_cache()
        out = []
        for i in range(safe(app.get_child_count, 0)):
            w = safe(lambda: app.get_child_at_index(i))
            if w is not None and showing(w):
                out.append(w)
        return out

    def window(self, app, name, limit=30):
        """The shown top-level window called name."""
        def find():
            for w in self.windows(app):
                if safe(w.get_name, "") == name:
                    return w
            return None
        self.current_app = app
        return self.wait(find, 'the window "%s"' % name, limit)

    def no_window(self, app, name, limit=30):
        def gone():
            return all(safe(w.get_name, "") != name for w in self.windows(app)) or None
        self.wait(gone, 'the window "%s" to close' % name, limit)

    def wait(self, find, what, limit=30):
        deadline = time.monotonic() + limit
        while True:
            self.pump()
            try:
                found = find()
            except Exception:
                found = None
            if found is not None:
                return found
            if time.monotonic() > deadline:
                raise Failure("waited %d s for %s" % (limit, what))
            time.sleep(0.1)

    def listen(self, event_type):
        """The events of event_type (e.g. "object:state-changed:showing") that
        reach the accessibility bus from now on, as a screen reader gets
        them: a list of (role name, accessible name, detail1), filled while
        the test waits."""
        heard = []

        def on_event(event):
            src = event.source
            heard.append((role(src), safe(src.get_name, ""), event.detail1))
        listener = Atspi.EventListener.new(on_event)
        listener.register(event_type)
        self.listeners = getattr(self, "listeners", []) + [listener]
        return heard

    def wait_notification(self, heard, text, limit=20):
        """Waits until a notification saying text has shown on the bus."""
        def found():
            return any(r == "notification" and text in " ".join(n.split()) and d
                       for r, n, d in heard) or None
        try:
            self.wait(found, 'a notification "%s" on the bus' % text, limit)
        except Failure:
            raise Failure('no notification "%s" reached the bus; it carried %s' % (
                text, [n for r, n, d in heard if r == "notification"]))

    def wait_focus(self, window, name, limit=20):
        """Waits until the control of window called name has the focus."""
        def focused():
            for acc in walk(window):
                if (acc is not window and safe(acc.get_name, "") == name
                        and has_state(acc, Atspi.StateType.FOCUSED)):
                    return acc
            return None
        return self.wait(focused, 'the focus on "%s"' % name, limit)

    def dump_all(self):
        for log in sorted(os.listdir(self.workdir)):
            if log.endswith(".log"):
                with open(os.path.join(self.workdir, log), errors="replace") as f:
                    said = f.read()[-2000:]
                if said.strip():
                    print("--- %s ---\n%s" % (log, said))
        app = self.current_app
        if app is None:
            return
        print("--- the accessible tree at the failure ---")
        try:
            for w in self.windows(app):
                print(dump(w))
        except Exception as e:
            print("(the tree could not be read: %s)" % e)

    # Keys and the mouse, through the X server as a person's would come.
    def xdotool(self, *args):
        done = subprocess.run(["xdotool"] + list(args), capture_output=True, text=True,
                              timeout=30)
        if done.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(args), done.stderr.strip()))
        return done.stdout

    def activate(self, title):
        """Gives the keyboard to the shown X window called title (there is no
        window manager to do it)."""
        pattern = "^%s$" % re.sub(r"([][.*+?^$(){}|\\])", r"\\\1", title)
        ids = self.wait(lambda: self.xdotool("search", "--onlyvisible", "--name",
                                             pattern).split() or None,
                        'the X window "%s"' % title, 20)
        self.xdotool("windowfocus", "--sync", ids[-1])

    def keys(self, *keys):
        for k in keys:
            self.xdotool("key", "--delay", "60", k)
            time.sleep(0.08)

    def type(self, text):
        self.xdotool("type", "--delay", "60", text)

    def click(self, acc, double=False):
        x, y, w, h = extents(acc)
        self.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
        self.xdotool("click", "--repeat", "2" if double else "1", "--delay", "80", "1")
        time.sleep(0.1)


def folder_bytes(folder):
    """The data files of a planner folder, byte for byte (None: missing)."""
    out = {}
    for name in DATA_FILES:
        path = os.path.join(folder, name)
        out[name] = open(path, "rb").read() if os.path.exists(path) else None
    return out


def safe(call, default=None):
    try:
        return call()
    except Exception:
        return default


def has_state(acc, state):
    s = safe(acc.get_state_set)
    return s is not None and s.contains(state)


def showing(acc):
    return has_state(acc, Atspi.StateType.SHOWING)


def role(acc):
    return safe(acc.get_role_name, "?")


def children(acc):
    n = safe(acc.get_child_count, 0)
    for i in range(n):
        c = safe(lambda: acc.get_child_at_index(i))
        if c is not None:
            yield c


def walk(acc, into_tables=False):
    """acc and everything below it; the cells of a grid (hundreds of them)
    only when asked."""
    yield acc
    if not into_tables and safe(acc.get_role) == Atspi.Role.TABLE:
        return
    for c in children(acc):
        yield from walk(c, into_tables)


def text(acc):
    """The text of acc's Text interface, or None."""
    if safe(acc.get_text_iface) is None:
        return None
    return safe(lambda: Atspi.Text.get_text(acc, 0, -1))


def extents(acc):
    r = Atspi.Component.get_extents(acc, Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def find(root, name=None, role_name=None, showing_only=True):
    for acc in walk(root):
        if showing_only and not showing(acc):
            continue
        if name is not None and safe(acc.get_name, "") != name:
            continue
        if role_name is not None and role(acc) != role_name:
            continue
        return acc
    return None


def dump(acc, depth=0, limit=400):
    lines = []

    def visit(a, d):
        if len(lines) >= limit:
            return
        states = safe(lambda: [s.value_nick for s in a.get_state_set().get_states()], [])
        keep = [s for s in states if s in ("focusable", "focused", "showing", "checked")]
        t = text(a)
        lines.append("%s%s %r%s%s [%s]" % (
            "  " * d, role(a), safe(a.get_name, ""),
            " description=%r" % a.get_description() if safe(a.get_description) else "",
            " text=%r" % t if t else "", ",".join(keep)))
        if safe(a.get_role) == Atspi.Role.TABLE:
            lines.append("  " * (d + 1) + "(%d cells)" % safe(a.get_child_count, 0))
            return
        for c in children(a):
            visit(c, d + 1)

    visit(acc, depth)
    return "\n".join(lines)
