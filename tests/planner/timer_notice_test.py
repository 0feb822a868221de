#!/usr/bin/python3
"""The daily timer's run (Tempra --timer) against a notification service on a
private session bus: python3-dbusmock's notification_daemon template, or no
service at all. The folder's tempra-window is a stand-in that records how it
was started; stand-ins for systemctl and systemd-run say whether a user
manager runs and record what was started through it.

usage: timer_notice_test.py FRONT NOTIFY INIT_FOLDER   (exit 77: no dbusmock)
"""

import datetime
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
    import dbusmock
except ImportError:
    print("python3-dbusmock is missing (scripts/deps installs it)")
    sys.exit(77)

FRONT, NOTIFY, INIT_FOLDER = sys.argv[1:4]
NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"

WINDOW = """#!/bin/sh
{ pwd; for a in "$@"; do printf '%s\\n' "$a"; done; } >"$WINDOW_LOG.new"
mv "$WINDOW_LOG.new" "$WINDOW_LOG"
"""
# systemd-run --scope becomes the program; here the program is left running
# on its own and the stand-in ends, which the caller also takes for success.
SYSTEMD_RUN = """#!/bin/sh
printf '%s\\n' "$*" >>"$SYSTEMD_RUN_LOG"
while [ "$1" != "--" ]; do shift; done
shift
"$@" &
"""


def wait_for(what, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = what()
        if value:
            return value
        time.sleep(0.05)
    return what()


class TimerNotice(dbusmock.DBusTestCase):
    @classmethod
    def setUpClass(cls):
        cls.start_session_bus()
        cls.bus = cls.get_dbus(system_bus=False)

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="tempra-notice.")
        # A name that needs quoting in any shell string.
        self.dir = os.path.join(self.scratch, "папка 100% $x 'q'")
        os.mkdir(self.dir)
        for src, name in ((FRONT, "Tempra"), (NOTIFY, "tempra-notify")):
            shutil.copy(src, os.path.join(self.dir, name))
        self.script(os.path.join(self.dir, "tempra-window"), WINDOW)
        subprocess.run([INIT_FOLDER, self.dir], check=True, stdout=subprocess.DEVNULL)
        self.bin = os.path.join(self.scratch, "bin")
        os.mkdir(self.bin)
        self.script(os.path.join(self.bin, "systemd-run"), SYSTEMD_RUN)
        self.user_manager(False)
        self.window_log = os.path.join(self.scratch, "window.log")
        self.run_log = os.path.join(self.scratch, "systemd-run.log")
        self.mock = None

    def tearDown(self):
        for pid in self.notices():
            os.kill(pid, 9)
        self.stop_service()
        shutil.rmtree(self.scratch)

    @staticmethod
    def script(path, text):
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)

    def user_manager(self, runs):
        self.script(os.path.join(self.bin, "systemctl"), "#!/bin/sh\nexit %d\n" % (0 if runs else 1))

    def stop_service(self):
        if self.mock and self.mock.poll() is None:
            self.mock.terminate()
            self.mock.wait()
        wait_for(lambda: not self.bus.name_has_owner(NAME))

    def start_service(self, caps=None):
        params = {} if caps is None else {"capabilities": caps}
        self.mock, obj = self.spawn_server_template("notification_daemon", params, stdout=subprocess.DEVNULL)
        self.mock_iface = dbus.Interface(obj, dbusmock.MOCK_IFACE)

    # Birthday and task records due today, as the list windows save them.
    def due_today(self, birthday="Ира Смит", task="Сдать отчёт"):
        today = datetime.date.today()
        name = birthday.encode()
        record = bytes([len(name)]) + name.ljust(127, b"\0") + struct.pack("<HHH", 1990, today.month, today.day)
        self.put_record("HolyDay.Dat", record)
        name = task.encode()
        record = bytes([len(name)]) + name.ljust(254, b"\0") + b"\0"
        record += struct.pack("<HHHBB", today.year, today.month, today.day, 9, 30)
        self.put_record("Job.Dat", record)

    def put_record(self, file, record):
        with open(os.path.join(self.dir, file), "r+b") as f:
            f.write(record)

    def run_timer(self, bus=None):
        env = dict(os.environ, PATH=self.bin + ":/usr/bin:/bin", WINDOW_LOG=self.window_log,
                   SYSTEMD_RUN_LOG=self.run_log, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        if bus is not None:
            env["DBUS_SESSION_BUS_ADDRESS"] = bus
        # As the service runs it: from the folder, the timer's mode. It must
        # end without waiting for the user. (What it starts keeps its output:
        # a file, not a pipe that would stay open.)
        err = os.path.join(self.scratch, "stderr")
        with open(err, "w") as f:
            done = subprocess.run(["/usr/bin/env", "./Tempra", "--timer"], cwd=self.dir, env=env,
                                  stdout=f, stderr=f, timeout=30)
        with open(err) as f:
            self.assertEqual(done.returncode, 0, f.read())

    def notices(self):
        """The tempra-notify processes of this test's folder."""
        exe = os.path.join(self.dir, "tempra-notify")
        found = []
        for pid in os.listdir("/proc"):
            try:
                if pid.isdigit() and os.readlink("/proc/%s/exe" % pid) == exe:
                    found.append(int(pid))
            except OSError:
                pass
        return found

    def sent(self):
        """The Notify calls' arguments, once one was made."""
        calls = wait_for(lambda: [c[1] for c in self.mock_iface.GetMethodCalls("Notify")])
        self.assertTrue(calls, "nothing sent; the programs said: " + self.said())
        return calls

    def said(self):
        with open(os.path.join(self.scratch, "stderr")) as f:
            return f.read()

    def window(self):
        """The stand-in window's folder and arguments, once it started; what
        the programs said otherwise."""
        if not wait_for(lambda: os.path.exists(self.window_log)):
            return "no window; the programs said: " + self.said()
        with open(self.window_log) as f:
            lines = f.read().splitlines()
        return lines[0], lines[1:]

    def assert_notice_ended(self):
        self.assertTrue(wait_for(lambda: not self.notices()), "tempra-notify is still running")

    def started_through_systemd(self):
        if not os.path.exists(self.run_log):
            return []
        with open(self.run_log) as f:
            return f.read().splitlines()

    def test_open_starts_the_window_in_edit_mode(self):
        self.due_today()
        self.start_service("body actions")
        for manager in (True, False):
            with self.subTest(user_manager=manager):
                self.user_manager(manager)
                self.mock_iface.ClearCalls()
                for log in (self.window_log, self.run_log):
                    if os.path.exists(log):
                        os.remove(log)
                self.run_timer()
                calls = self.sent()
                self.assertEqual(len(calls), 1)
                app, replaces, icon, summary, body, actions, hints, timeout = calls[0]
                self.assertEqual((app, replaces, summary), ("Ежедневник", 0, "Ежедневник"))
                self.assertEqual(body, "До дня рождения осталось ...\nИра Смит — Сегодня !!!\n"
                                       "До свершения дела осталось ...\nСдать отчёт — Сегодня !!!")
                self.assertIn("Открыть", actions[1::2])
                self.assertEqual(hints.get("desktop-entry"), "tempra")
                # It stays until answered: no expiry, kept after its button.
                self.assertEqual(timeout, 0)
                self.assertEqual(hints.get("resident"), True)
                self.assertEqual(actions[0:2], ["default", "Открыть"])
                notice_id = 1 + (not manager)
                # Answers about another notification are not ours.
                self.mock_iface.EmitSignal(NAME, "ActionInvoked", "us", [notice_id + 10, "open"])
                self.mock_iface.EmitSignal(NAME, "NotificationClosed", "uu", [notice_id + 10, 2])
                time.sleep(0.5)
                self.assertFalse(os.path.exists(self.window_log), "a window opened before the answer")
                self.assertTrue(self.notices(), "the notice did not wait for the answer")
                self.mock_iface.EmitSignal(NAME, "ActionInvoked", "us", [notice_id, "open"])
                self.assertEqual(self.window(), (self.dir, ["edit"]))
                self.assert_notice_ended()
                # Answered, it goes: a resident one would stay with a dead button.
                closed = [c[1] for c in self.mock_iface.GetMethodCalls("CloseNotification")]
                self.assertEqual(closed, [[notice_id]])
                through = self.started_through_systemd()
                if manager:
                    prefix = "--user --scope --collect --quiet -- " + self.dir
                    self.assertEqual(through, [prefix + "/tempra-notify --send", prefix + "/tempra-window edit"])
                else:
                    self.assertEqual(through, [])

    def test_a_closed_notification_or_a_service_gone_opens_nothing(self):
        self.due_today()
        for how in ("closed", "service gone"):
            with self.subTest(how=how):
                self.start_service()
                self.run_timer()
                self.assertEqual(len(self.sent()), 1)
                if how == "closed":
                    self.mock_iface.EmitSignal(NAME, "NotificationClosed", "uu", [1, 2])
                else:
                    self.stop_service()
                self.assert_notice_ended()
                self.assertFalse(os.path.exists(self.window_log), "a window opened")
                self.stop_service()

    def test_without_a_service_the_window_opens(self):
        self.due_today()
        cases = (("no notification service", None),
                 ("no session bus", "unix:path=" + os.path.join(self.scratch, "no-bus")))
        for manager in (True, False):
            for what, bus in cases:
                with self.subTest(what, user_manager=manager):
                    self.user_manager(manager)
                    for log in (self.window_log, self.run_log):
                        if os.path.exists(log):
                            os.remove(log)
                    self.run_timer(bus)
                    # As at log-on: not in edit mode.
                    self.assertEqual(self.window(), (self.dir, []))
                    self.assert_notice_ended()
                    self.assertEqual(len(self.started_through_systemd()), 2 if manager else 0)

    def test_a_failing_systemd_run_still_starts_them(self):
        self.due_today()
        self.user_manager(True)
        self.script(os.path.join(self.bin, "systemd-run"),
                    '#!/bin/sh\nprintf "%s\\n" "$*" >>"$SYSTEMD_RUN_LOG"\nexit 1\n')
        self.start_service()
        self.run_timer()
        self.assertEqual(len(self.sent()), 1)
        self.mock_iface.EmitSignal(NAME, "ActionInvoked", "us", [1, "default"])
        self.assertEqual(self.window(), (self.dir, ["edit"]))
        self.assertEqual(len(self.started_through_systemd()), 2)

    def test_nothing_due_sends_and_opens_nothing(self):
        self.start_service()
        self.user_manager(True)
        self.run_timer()
        time.sleep(0.5)
        self.assertEqual(self.mock_iface.GetMethodCalls("Notify"), [])
        self.assertFalse(os.path.exists(self.window_log), "a window opened")
        self.assertEqual(self.started_through_systemd(), [])
        self.assertEqual(self.notices(), [])

    def test_a_message_opens_the_window_instead(self):
        # No settings file: message 31 is the window's to show.
        self.due_today()
        os.remove(os.path.join(self.dir, "Tempra_121207.ini"))
        self.start_service()
        self.run_timer()
        self.assertEqual(self.window(), (self.dir, []))
        self.assertEqual(self.mock_iface.GetMethodCalls("Notify"), [])

    def test_names_are_text_not_markup(self):
        name = "<b>Ира</b> & Co\nX"
        self.due_today(birthday=name)
        cases = (("body body-markup actions", "&lt;b&gt;Ира&lt;/b&gt; &amp; Co␊X — Сегодня !!!"),
                 ("body actions", "<b>Ира</b> & Co␊X — Сегодня !!!"))
        for caps, line in cases:
            with self.subTest(caps=caps):
                self.start_service(caps)
                self.run_timer()
                body = self.sent()[0][4]
                self.assertEqual(body.splitlines()[1], line)
                self.mock_iface.EmitSignal(NAME, "NotificationClosed", "uu", [1, 2])
                self.assert_notice_ended()
                self.stop_service()

    def reminder_lines(self):
        path = os.path.join(self.dir, "Reminders.Dat")
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return f.read().splitlines()[1:-1]

    def test_done_and_tomorrow_mark_the_rows_without_a_window(self):
        # Day numbers count from 1 January 2000 (the planner's calendar).
        today = (datetime.date.today() - datetime.date(2000, 1, 1)).days
        self.start_service("body actions")
        self.user_manager(False)
        # One row due: "Выполнено" is offered and marks its occurrence.
        name = "Ира Смит".encode()
        now = datetime.date.today()
        self.put_record("HolyDay.Dat", bytes([len(name)]) + name.ljust(127, b"\0") +
                        struct.pack("<HHH", 1990, now.month, now.day))
        self.run_timer()
        actions = self.sent()[0][5]
        self.assertEqual(actions[1::2], ["Открыть", "Открыть", "Выполнено", "Напомнить завтра"])
        self.mock_iface.EmitSignal(NAME, "ActionInvoked", "us", [1, "done"])
        self.assert_notice_ended()
        self.assertFalse(os.path.exists(self.window_log), "a window opened")
        [line] = self.reminder_lines()
        self.assertEqual(line.split()[0:2] + line.split()[4:], ["B", "0", "-1", "0", str(today), "-1"])
        # The next run finds nothing due; with a task due too, two rows are
        # put off together, and "Выполнено" is not offered.
        self.mock_iface.ClearCalls()
        self.run_timer()
        time.sleep(0.5)
        self.assertEqual(self.mock_iface.GetMethodCalls("Notify"), [])
        self.due_today(birthday="Пётр")
        self.run_timer()
        actions = self.sent()[0][5]
        self.assertEqual(actions[1::2], ["Открыть", "Открыть", "Напомнить завтра"])
        self.mock_iface.EmitSignal(NAME, "ActionInvoked", "us", [2, "tomorrow"])
        self.assert_notice_ended()
        snoozed = sorted(l.split()[0] + l.split()[7] for l in self.reminder_lines())
        self.assertEqual(snoozed, ["B" + str(today + 1), "T" + str(today + 1)])
        self.assertFalse(os.path.exists(self.window_log), "a window opened")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
