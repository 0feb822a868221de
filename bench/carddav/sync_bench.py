"""The timings of bench/carddav-sync: median of ROUNDS runs each."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "sync"))
import davharness as h  # noqa: E402

rounds = int(sys.argv[1])
# vdirsyncer sends only Latin-1 passwords.
h.PASSWORD = "bench-password-1"
tmp = tempfile.mkdtemp(prefix="tempra-bench-")
h.start_keyring(os.path.join(tmp, "home"))
server = h.Server("radicale", os.path.join(tmp, "srv"))
phone = h.Phone(server)
for i in range(500):
    phone.put("b%03d" % i, "Контакт %03d" % i, "19%02d-%02d-%02d" % (i % 100, i % 12 + 1, i % 28 + 1))


def timed(cmd):
    t = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - t


first, again = [], []
for r in range(rounds):
    folder = os.path.join(tmp, "f%d" % r)
    h.make_folder(folder)
    h.exchange("account", "add", "--carddav", server.url, "--user", h.USER, "--password-stdin",
               folder, stdin=h.PASSWORD.encode())
    first.append(timed([h.EXCHANGE, "sync", folder]))
    again.append(timed([h.EXCHANGE, "sync", folder]))
print("tempra-exchange sync, 500 contacts, first:  %.3f s" % statistics.median(first))
print("tempra-exchange sync, unchanged:            %.3f s" % statistics.median(again))

if shutil.which("vdirsyncer"):
    vfirst, vagain = [], []
    for r in range(rounds):
        base = os.path.join(tmp, "v%d" % r)
        os.makedirs(os.path.join(base, "local"))
        conf = os.path.join(base, "config")
        with open(conf, "w") as f:
            f.write('[general]\nstatus_path = "%s/status"\n\n'
                    '[pair contacts]\na = "local"\nb = "remote"\ncollections = null\n\n'
                    '[storage local]\ntype = "filesystem"\npath = "%s/local"\nfileext = ".vcf"\n\n'
                    '[storage remote]\ntype = "carddav"\nurl = "%s"\nusername = "%s"\n'
                    'password = "%s"\n' % (base, base, server.url.rstrip("/") + server.book,
                                           h.USER, h.PASSWORD))
        env = ["vdirsyncer", "-c", conf]
        subprocess.run(env + ["discover"], check=True, stdout=subprocess.DEVNULL,
                       input=b"y\n" * 4)
        vfirst.append(timed(env + ["sync"]))
        vagain.append(timed(env + ["sync"]))
    print("vdirsyncer sync, 500 contacts, first:       %.3f s" % statistics.median(vfirst))
    print("vdirsyncer sync, unchanged:                 %.3f s" % statistics.median(vagain))
else:
    print("vdirsyncer is not installed: apt-get install vdirsyncer for the comparison")
server.stop()
shutil.rmtree(tmp, ignore_errors=True)
