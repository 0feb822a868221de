"""Orca itself, in the test's private session: a window manager (openbox),
so that windows are activated as on a desktop, and Orca with preferences of
its own, whose debug output goes to a pseudo-terminal. Python writes a
terminal line by line, so each word Orca speaks ("SPEECH OUTPUT: '...'")
reaches the test as it is said, not when Orca ends."""

import os
import re
import stat
import shutil
import subprocess
import threading
import time
import tty

import session as S

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*(?:\{.*\})?\s*$")


def missing_tools():
    return [t for t in ("orca", "openbox", "speech-dispatcher", "pgrep")
            if shutil.which(t) is None]


# Orca refuses to start beside "another Orca of this user", and --replace
# would kill every one of them, other sessions' too. Through this pgrep it
# sees the Orcas of its own session only, so the test neither waits on nor
# touches any other.
SESSION_PGREP = """#!/bin/sh
for pid in $(%s "$@"); do
    if tr '\\0' '\\n' < /proc/$pid/environ 2>/dev/null |
        grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"; then
        echo "$pid"
    fi
done
"""


def words(text):
    """A text as a voice says it: runs of blanks are one."""
    return " ".join(text.split())


class Reader:
    def __init__(self, s):
        self.s = s
        self.spoken = []
        self.lock = threading.Lock()
        self.master = None

    def start(self):
        home = os.path.join(self.s.workdir, "home")
        runtime = os.path.join(self.s.workdir, "runtime")
        os.makedirs(os.path.join(home, "orca"))
        os.makedirs(runtime, mode=0o700)
        shims = os.path.join(self.s.workdir, "bin")
        os.makedirs(shims)
        pgrep = os.path.join(shims, "pgrep")
        with open(pgrep, "w") as f:
            f.write(SESSION_PGREP % shutil.which("pgrep"))
        os.chmod(pgrep, stat.S_IRWXU)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                   PATH=shims + os.pathsep + os.environ.get("PATH", ""),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), LANG="C.UTF-8")
        self.s.procs.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL))
        self.master, slave = os.openpty()
        tty.setraw(slave)
        debug = os.ttyname(slave)
        log = open(os.path.join(self.s.workdir, "orca.log"), "ab")
        self.s.procs.append(subprocess.Popen(
            ["orca", "-u", os.path.join(home, "orca"), "--debug-file", debug],
            env=env, stdout=log, stderr=log, stdin=subprocess.DEVNULL))
        self.slave = slave
        threading.Thread(target=self._read, daemon=True).start()
        self.wait_said("Screen reader on.", 0, 60)

    def _read(self):
        pending = b""
        # All of it, for reading by hand after a failure.
        raw = open(os.path.join(self.s.workdir, "orca.debug"), "wb")
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            raw.write(chunk)
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                m = SPOKEN.search(line.decode("utf-8", "replace").rstrip("\r"))
                if m:
                    with self.lock:
                        self.spoken.append(words(m.group(1)))

    def mark(self):
        with self.lock:
            return len(self.spoken)

    def said(self, since=0):
        with self.lock:
            return self.spoken[since:]

    def wait_said(self, phrase, since, limit=20):
        """Waits until Orca has said phrase (a part of one utterance) since
        mark since; the index of that utterance."""
        phrase = words(phrase)

        def find():
            for i, text in enumerate(self.said(since)):
                if phrase in text:
                    return since + i
            return None
        try:
            return self.s.wait(find, 'Orca to say "%s"' % phrase, limit)
        except S.Failure:
            raise S.Failure('Orca did not say "%s"; it said:\n    %s' % (
                phrase, "\n    ".join(self.said(since)) or "(nothing)"))

    def settle(self, quiet=1.0, limit=15):
        """Waits until Orca has said nothing for quiet seconds."""
        deadline = time.monotonic() + limit
        last, since = self.mark(), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            self.s.pump()
            now = self.mark()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
