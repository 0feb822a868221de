#!/usr/bin/python3
"""The daily timer's notification under a real notification daemon: dunst
with Debian's configuration, on a private session bus, under Xvfb. The
notification stays past the daemon's own expiry, a click on it (its default
action) opens the window, a window holding the folder means none is shown,
and midnight withdraws it.

usage: notify_dunst_test.py FRONT NOTIFY INIT_FOLDER   (exit 77: no dunst)
TEMPRA_NOTICE_WAIT: the seconds the notification must stay (15 by default,
past the 10 of dunst's own expiry; give 60 or more for a longer proof).
"""

import datetime
import fcntl
import glob
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

try:
    import dbus
except ImportError:
    print("python3-dbus is missing (scripts/deps installs it with python3-dbusmock)")
    sys.exit(77)
for tool in ("dunst", "dunstctl", "Xvfb", "dbus-daemon", "xdotool"):
    if not shutil.which(tool):
        print(tool + " is missing (scripts/deps installs it)")
        sys.exit(77)

FRONT, NOTIFY, INIT_FOLDER = sys.argv[1:4]
WAIT = float(os.environ.get("TEMPRA_NOTICE_WAIT", "15"))
NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"

WINDOW = """#!/bin/sh
{ pwd; for a in "$@"; do printf '%s\\n' "$a"; done; } >"$WINDOW_LOG.new"
mv "$WINDOW_LOG.new" "$WINDOW_LOG"
"""


def wait_for(what, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = what()
        if value:
            return value
        time.sleep(0.1)
    return what()


class NotifyUnderDunst(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.started = []
        try:
            cls.start_session()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def start_session(cls):
        cls.home = tempfile.mkdtemp(prefix="tempra-dunst.")
        read, write = os.pipe()
        cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                     "-nolisten", "tcp"], pass_fds=(write,),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.started.append(cls.xvfb)
        os.close(write)
        with os.fdopen(read) as f:
            cls.display = ":" + f.readline().strip()
        # The system's session bus, but one that starts no service of its
        # own: the one dunst is ours.
        with open("/usr/share/dbus-1/session.conf") as f:
            conf = f.read().replace("<standard_session_servicedirs />", "")
        config = os.path.join(cls.home, "bus.conf")
        with open(config, "w") as f:
            f.write(conf)
        cls.bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork",
                                    "--print-address=1"], stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True)
        cls.started.append(cls.bus)
        cls.address = cls.bus.stdout.readline().strip()
        # Debian's configuration of dunst, not a user's: its own expiry of 10 s.
        cls.env = dict(os.environ, DISPLAY=cls.display, DBUS_SESSION_BUS_ADDRESS=cls.address,
                       HOME=cls.home, XDG_CONFIG_HOME=os.path.join(cls.home, "config"),
                       XDG_CONFIG_DIRS="/etc/xdg", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        with open(os.path.join(cls.home, "dunst.log"), "w") as log:
            cls.dunst = subprocess.Popen(["dunst"], env=cls.env, stdout=subprocess.DEVNULL, stderr=log)
        cls.started.append(cls.dunst)
        ok = wait_for(lambda: subprocess.run(["dunstctl", "is-paused"], env=cls.env,
                                             capture_output=True).returncode == 0)
        if not ok:
            raise RuntimeError("dunst did not start: " + open(os.path.join(cls.home, "dunst.log")).read())
        cls.session = dbus.bus.BusConnection(cls.address)

    @classmethod
    def tearDownClass(cls):
        for p in reversed(cls.started):
            p.terminate()
            p.wait()
            if p.stdout:
                p.stdout.close()
        shutil.rmtree(cls.home, ignore_errors=True)

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="tempra-notify.")
        self.dir = os.path.join(self.scratch, "папка 'q'")
        os.mkdir(self.dir)
        for src, name in ((FRONT, "Tempra"), (NOTIFY, "tempra-notify")):
            shutil.copy(src, os.path.join(self.dir, name))
        self.script(os.path.join(self.dir, "tempra-window"), WINDOW)
        subprocess.run([INIT_FOLDER, self.dir], check=True, stdout=subprocess.DEVNULL)
        self.bin = os.path.join(self.scratch, "bin")
        os.mkdir(self.bin)
        # No user manager: the notice and the window are started directly.
        self.script(os.path.join(self.bin, "systemctl"), "#!/bin/sh\nexit 1\n")
        self.window_log = os.path.join(self.scratch, "window.log")
        self.lock = None
        self.dunstctl("close-all")
        wait_for(lambda: self.displayed() == 0)

    def tearDown(self):
        for pid in self.notices():
            os.kill(pid, 9)
        if self.lock is not None:
            self.lock.close()
        self.dunstctl("close-all")
        shutil.rmtree(self.scratch)

    @staticmethod
    def script(path, text):
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)

    def dunstctl(self, *args):
        return subprocess.run(["dunstctl", *args], env=self.env, capture_output=True, text=True,
                              check=True).stdout

    def displayed(self):
        return int(self.dunstctl("count", "displayed"))

    def history_ids(self):
        data = json.loads(self.dunstctl("history"))["data"]
        return {n["id"]["data"] for group in data for n in group}

    def due(self, day):
        name = "Ира Смит".encode()
        record = bytes([len(name)]) + name.ljust(127, b"\0") + struct.pack("<HHH", 1990, day.month, day.day)
        with open(os.path.join(self.dir, "HolyDay.Dat"), "r+b") as f:
            f.write(record)

    def hold_folder(self):
        """As a planner window does: an exclusive flock on the folder's lock."""
        self.lock = open(os.path.join(self.dir, "Tempra.lock"), "a")
        fcntl.flock(self.lock, fcntl.LOCK_EX)

    def run_timer(self, extra_env=None, program=("./Tempra", "--timer")):
        env = dict(self.env, PATH=self.bin + ":/usr/bin:/bin", WINDOW_LOG=self.window_log)
        env.update(extra_env or {})
        err = os.path.join(self.scratch, "stderr")
        with open(err, "w") as f:
            done = subprocess.run(["/usr/bin/env", *program], cwd=self.dir, env=env,
                                  stdout=f, stderr=f, timeout=30)
        self.assertEqual(done.returncode, 0, self.said())

    def said(self):
        with open(os.path.join(self.scratch, "stderr")) as f:
            return f.read()

    def notices(self):
        exe = os.path.join(self.dir, "tempra-notify")
        found = []
        for pid in os.listdir("/proc"):
            try:
                if pid.isdigit() and os.readlink("/proc/%s/exe" % pid) == exe:
                    found.append(int(pid))
            except OSError:
                pass
        return found

    def window(self):
        if not wait_for(lambda: os.path.exists(self.window_log)):
            return "no window; the programs said: " + self.said()
        with open(self.window_log) as f:
            lines = f.read().splitlines()
        return lines[0], lines[1:]

    def assert_notice_ended(self, timeout=20):
        self.assertTrue(wait_for(lambda: not self.notices(), timeout), "tempra-notify is still running")

    def test_stays_past_the_daemons_expiry_and_a_click_opens_the_window(self):
        self.due(datetime.date.today())
        notifications = dbus.Interface(self.session.get_object(NAME, PATH), NAME)
        for how in ("middle click", "default action"):
            with self.subTest(how):
                if os.path.exists(self.window_log):
                    os.remove(self.window_log)
                # What a notification that asks for the daemon's own expiry gets.
                other = int(notifications.Notify("other", 0, "", "other", "expires", [], {}, -1))
                self.run_timer()
                self.assertTrue(wait_for(lambda: self.displayed() == 2), "not shown: " + self.said())
                time.sleep(WAIT)
                self.assertIn(other, self.history_ids(), "dunst did not expire its own default")
                self.assertEqual(self.displayed(), 1, "the reminder expired")
                self.assertTrue(self.notices(), "the notice stopped waiting for its answer")
                self.assertFalse(os.path.exists(self.window_log), "a window opened unasked")
                if how == "middle click":
                    # Debian's dunst does a notification's default action on
                    # the middle button (the left one only dismisses).
                    windows = subprocess.run(["xdotool", "search", "--class", "Dunst"], env=self.env,
                                             capture_output=True, text=True).stdout.split()
                    self.assertTrue(windows, "no dunst window to click")
                    subprocess.run(["xdotool", "mousemove", "--window", windows[0], "20", "10",
                                    "click", "2"], env=self.env, check=True)
                else:
                    self.dunstctl("action", "0")
                self.assertEqual(self.window(), (self.dir, ["edit"]))
                self.assert_notice_ended()
                self.assertTrue(wait_for(lambda: self.displayed() == 0), "the notification stayed")

    def test_no_notification_while_a_window_holds_the_folder(self):
        self.due(datetime.date.today())
        self.hold_folder()
        seen = self.history_ids()
        self.run_timer()
        self.assert_notice_ended()
        self.assertEqual(self.displayed(), 0)
        self.assertEqual(self.history_ids(), seen, "a notification came and went")
        self.assertFalse(os.path.exists(self.window_log), "a second window opened")
        self.lock.close()
        self.lock = None
        # A window opened while the notification is shown: it goes.
        self.run_timer()
        self.assertTrue(wait_for(lambda: self.displayed() == 1), "not shown: " + self.said())
        self.hold_folder()
        self.assert_notice_ended()
        self.assertEqual(self.displayed(), 0)
        self.assertFalse(os.path.exists(self.window_log), "a second window opened")

    def test_withdrawn_at_midnight(self):
        faketime = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
        if not faketime:
            self.skipTest("libfaketime is missing (scripts/deps installs faketime)")
        day = datetime.date(2026, 3, 5)
        self.due(day)
        # The front is linked statically, out of faketime's reach: on a due
        # day it hands over to tempra-notify, which is started here directly.
        # (In the sanitizer build the preloaded library comes before ASan's.)
        asan = ":".join(filter(None, (os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0")))
        self.run_timer({"LD_PRELOAD": faketime[0], "FAKETIME": "@2026-03-05 23:59:40",
                        "FAKETIME_DONT_FAKE_MONOTONIC": "1", "ASAN_OPTIONS": asan},
                       ("./tempra-notify",))
        self.assertTrue(wait_for(lambda: self.displayed() == 1), "not shown: " + self.said())
        time.sleep(12)
        self.assertEqual(self.displayed(), 1, "gone before midnight")
        self.assert_notice_ended(30)
        self.assertEqual(self.displayed(), 0, "still shown after midnight")
        self.assertFalse(os.path.exists(self.window_log), "a window opened")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
