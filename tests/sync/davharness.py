"""Servers, a phone, a fault proxy and a planner folder for the sync tests.

Everything runs on 127.0.0.1 under the test's own temporary folder; the
Secret Service is a GNOME Keyring started in the test's private D-Bus
session (the tests run under dbus-run-session)."""

import base64
import http.client
import http.server
import os
import re
import shutil
import socket
import socketserver
import struct
import subprocess
import tempfile
import threading
import time
import urllib.parse

EXCHANGE = os.environ.get("TEMPRA_EXCHANGE", "tempra-exchange")
USER, PASSWORD = "ivan", "Пароль-секрет-42"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port, proc, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        if proc.poll() is not None:
            raise RuntimeError("server ended: %s" % proc.returncode)
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("server did not listen on %d" % port)


def start_keyring(home):
    """An unlocked login keyring in this D-Bus session."""
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_RUNTIME_DIR=os.path.join(home, "run"))
    os.makedirs(os.path.join(home, "data", "keyrings"), exist_ok=True)
    os.makedirs(os.path.join(home, "run"), mode=0o700, exist_ok=True)
    out = subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"],
                         input=b"keyring-pw", env=env, capture_output=True, timeout=30)
    for line in out.stdout.decode().splitlines():
        if "=" in line:
            k, v = line.split("=", 1)
            os.environ[k] = v
    os.environ.update(HOME=env["HOME"], XDG_DATA_HOME=env["XDG_DATA_HOME"],
                      XDG_RUNTIME_DIR=env["XDG_RUNTIME_DIR"])


class Server:
    """Radicale with its own password file, or xandikos behind a proxy that
    checks the password (xandikos has no authentication of its own)."""

    def __init__(self, kind, root, tls=False):
        self.kind = kind
        self.root = root
        os.makedirs(root, exist_ok=True)
        self.port = free_port()
        self.log = open(os.path.join(root, "server.log"), "wb")
        if kind == "radicale":
            with open(os.path.join(root, "users"), "w") as f:
                f.write("%s:%s\n" % (USER, PASSWORD))
            conf = os.path.join(root, "config")
            ssl = ""
            if tls:
                # A certificate of its own, which no system store vouches for.
                cert, key = os.path.join(root, "cert.pem"), os.path.join(root, "key.pem")
                subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                "-keyout", key, "-out", cert, "-days", "2", "-subj",
                                "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                               check=True, capture_output=True)
                ssl = "ssl = True\ncertificate = %s\nkey = %s\n" % (cert, key)
            with open(conf, "w") as f:
                f.write("[server]\nhosts = 127.0.0.1:%d\n" % self.port + ssl +
                        "[auth]\ntype = htpasswd\n"
                        "htpasswd_filename = %s\nhtpasswd_encryption = plain\n"
                        "[storage]\nfilesystem_folder = %s\n[rights]\ntype = owner_only\n"
                        "[logging]\nlevel = warning\n"
                        % (os.path.join(root, "users"), os.path.join(root, "col")))
            self.proc = subprocess.Popen(["radicale", "--config", conf], stdout=self.log,
                                         stderr=subprocess.STDOUT)
            wait_port(self.port, self.proc)
            self.book = "/%s/contacts/" % USER
            self.tls = tls
            if tls:
                self.url = "https://127.0.0.1:%d/" % self.port
                return
            self.make_book(self.book)
        else:
            self.inner = free_port()
            self.proc = subprocess.Popen(
                ["xandikos", "-d", os.path.join(root, "x"), "-l", "127.0.0.1", "-p",
                 str(self.inner), "--defaults", "--current-user-principal", "/%s/" % USER],
                stdout=self.log, stderr=subprocess.STDOUT)
            wait_port(self.inner, self.proc)
            self.gate = Proxy(self.inner, check_password=True, port=self.port)
            self.book = "/%s/contacts/addressbook/" % USER
        self.url = "http://127.0.0.1:%d/" % self.port

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)
        if self.kind != "radicale":
            self.gate.stop()
        self.log.close()

    def make_book(self, path):
        status = self.request("MKCOL", path,
                              b'<?xml version="1.0"?><mkcol xmlns="DAV:" '
                              b'xmlns:CR="urn:ietf:params:xml:ns:carddav"><set><prop>'
                              b'<resourcetype><collection/><CR:addressbook/></resourcetype>'
                              b'</prop></set></mkcol>')[0]
        assert status in (201, 405), status

    def request(self, method, path, body=b"", headers=None, auth=True):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        h = {"Content-Type": "application/xml; charset=utf-8"}
        if auth:
            h["Authorization"] = "Basic " + base64.b64encode(
                ("%s:%s" % (USER, PASSWORD)).encode()).decode()
        h.update(headers or {})
        c.request(method, path, body, h)
        r = c.getresponse()
        data = r.read()
        c.close()
        return r.status, data


class Phone:
    """A second client that keeps the address book, as a phone does."""

    def __init__(self, server):
        self.s = server

    def put(self, uid, name, bday=None, extra=""):
        card = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%s\r\nFN:%s\r\n" % (uid, name)
        if bday:
            card += bday if bday.startswith("BDAY") else "BDAY:%s" % bday
            card += "\r\n"
        card += extra + "END:VCARD\r\n"
        st, _ = self.s.request("PUT", self.s.book + uid + ".vcf", card.encode(),
                               {"Content-Type": "text/vcard; charset=utf-8"})
        assert st in (200, 201, 204), st

    def delete(self, uid):
        st, _ = self.s.request("DELETE", self.s.book + uid + ".vcf")
        assert st in (200, 204), st


# --- the planner's folder ----------------------------------------------------

REC = 134


def make_folder(path, birthdays=()):
    os.makedirs(path, exist_ok=True)
    hol = bytearray(500 * REC)
    glyphs = ["None"] * 500
    for slot, (name, y, m, d, *pic) in birthdays:
        put_record(hol, slot, name, y, m, d)
        if pic:
            glyphs[slot] = pic[0]
    write_file(os.path.join(path, "HolyDay.Dat"), bytes(hol))
    write_file(os.path.join(path, "HolyDayGlyph.Dat"), "".join(g + "\r\n" for g in glyphs).encode())
    write_file(os.path.join(path, "Job.Dat"), bytes(500 * 264))
    write_file(os.path.join(path, "JobRep.Dat"), b"\x00\x01" * 500)
    for n in ("HolyDay", "HolyDayGlyph", "Job", "JobRep"):
        shutil.copy(os.path.join(path, n + ".Dat"), os.path.join(path, n + ".Old"))


def read_file(p):
    with open(p, "rb") as f:
        return f.read()


def write_file(p, data):
    with open(p, "wb") as f:
        f.write(data)


def put_record(buf, slot, name, y, m, d):
    raw = name.encode()[:127]
    rec = bytes([len(raw)]) + raw + bytes(127 - len(raw)) + struct.pack("<HHH", y, m, d)
    buf[slot * REC:(slot + 1) * REC] = rec


def read_birthdays(path):
    """Slot -> (name, year, month, day) of the slots in use."""
    data = read_file(os.path.join(path, "HolyDay.Dat"))
    out = {}
    for i in range(500):
        r = data[i * REC:(i + 1) * REC]
        name = r[1:1 + r[0]].decode()
        y, m, d = struct.unpack("<HHH", r[128:134])
        if name or m:
            out[i] = (name, y, m, d)
    return out


def read_pictures(path):
    return read_file(os.path.join(path, "HolyDayGlyph.Dat")).decode().split("\r\n")


def edit_birthday(path, slot, record):
    """A change made in the list window: the record, its copy too."""
    buf = bytearray(read_file(os.path.join(path, "HolyDay.Dat")))
    if record is None:
        put_record(buf, slot, "", 0, 0, 0)
    else:
        put_record(buf, slot, *record)
    for n in ("HolyDay.Dat", "HolyDay.Old"):
        write_file(os.path.join(path, n), bytes(buf))


def pack_list(path):
    """A save of the birthday list: the rows in use move up, in slot order,
    with their pictures. Returns old slot -> new slot."""
    records = read_birthdays(path)
    pictures = read_pictures(path)
    moved = {old: new for new, old in enumerate(sorted(records))}
    buf = bytearray(500 * REC)
    glyphs = ["None"] * 500
    for old, new in moved.items():
        put_record(buf, new, *records[old])
        glyphs[new] = pictures[old]
    for n in ("HolyDay.Dat", "HolyDay.Old"):
        write_file(os.path.join(path, n), bytes(buf))
    for n in ("HolyDayGlyph.Dat", "HolyDayGlyph.Old"):
        write_file(os.path.join(path, n), "".join(g + "\r\n" for g in glyphs).encode())
    return moved


def set_picture(path, slot, pic):
    g = read_pictures(path)
    g[slot] = pic
    for n in ("HolyDayGlyph.Dat", "HolyDayGlyph.Old"):
        write_file(os.path.join(path, n), "\r\n".join(g).encode())


def folder_bytes(path):
    return {n: read_file(os.path.join(path, n)) for n in sorted(os.listdir(path))
            if os.path.isfile(os.path.join(path, n)) and n != "Tempra.lock"}


def exchange(*args, stdin=None, env=None, timeout=120, no_terminal=False):
    e = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    e.update(env or {})
    p = subprocess.run([EXCHANGE] + list(args), input=stdin, capture_output=True, env=e,
                       timeout=timeout, start_new_session=no_terminal)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


# --- a proxy between the sync and the server ---------------------------------

class Proxy:
    """Passes requests on to the server, or fails them as told: "drop" (the
    connection closes without an answer), a status ("412", "500"), "slow"
    (answers after a long wait), "truncated" (half the body, then the end),
    "garbage" (a 207 that is not XML), "loop" (redirects to itself). Counts
    the requests it passes."""

    def __init__(self, target, check_password=False, port=None):
        self.target = target
        self.mode = None
        self.fail_after = 0  # requests passed before the mode takes effect
        self.count = 0
        self.delay = 0.0
        self.strip_sync = False  # the server seems to offer no sync-token
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *a):
                pass

            def handle_any(self):
                n = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(n) if n else b""
                if check_password:
                    want = "Basic " + base64.b64encode(
                        ("%s:%s" % (USER, PASSWORD)).encode()).decode()
                    if self.headers.get("Authorization") != want:
                        self.send_response(401)
                        self.send_header("WWW-Authenticate", 'Basic realm="x"')
                        self.send_header("Content-Length", "0")
                        self.end_headers()
                        return
                proxy.count += 1
                mode = proxy.mode if proxy.count > proxy.fail_after else None
                if proxy.delay:
                    time.sleep(proxy.delay)
                if mode == "drop":
                    self.close_connection = True
                    self.connection.shutdown(socket.SHUT_RDWR)
                    return
                if mode and mode.isdigit():
                    self.send_response(int(mode))
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                if mode == "loop":
                    self.send_response(301)
                    self.send_header("Location", self.path)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                if mode == "slow":
                    time.sleep(4)
                if mode == "huge":
                    self.send_response(207)
                    self.send_header("Content-Length", str(40 << 20))
                    self.end_headers()
                    try:
                        for _ in range(40):
                            self.wfile.write(b" " * (1 << 20))
                    except OSError:
                        pass
                    self.close_connection = True
                    return
                if mode == "garbage":
                    data = b"<html><body>Gateway says hello"
                    self.send_response(207)
                    self.send_header("Content-Length", str(len(data)))
                    self.end_headers()
                    self.wfile.write(data)
                    return
                c = http.client.HTTPConnection("127.0.0.1", proxy.target, timeout=30)
                h = {k: v for k, v in self.headers.items()
                     if k.lower() not in ("host", "connection", "content-length",
                                             "accept-encoding")}
                c.request(self.command, self.path, body, h)
                r = c.getresponse()
                data = r.read()
                c.close()
                if proxy.strip_sync and self.command == "PROPFIND":
                    data = re.sub(rb"<([A-Za-z0-9]+:)?sync-token(\s[^>]*)?/>|"
                                  rb"<([A-Za-z0-9]+:)?sync-token(\s[^>]*)?>[^<]*"
                                  rb"</([A-Za-z0-9]+:)?sync-token>", b"", data)
                self.send_response(r.status)
                for k, v in r.getheaders():
                    if k.lower() not in ("content-length", "connection", "transfer-encoding",
                                         "server", "date"):
                        self.send_header(k, v)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                if mode == "truncated":
                    self.wfile.write(data[:len(data) // 2])
                    self.wfile.flush()
                    self.close_connection = True
                    self.connection.shutdown(socket.SHUT_RDWR)
                    return
                self.wfile.write(data)

            do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = handle_any
            do_MKCOL = do_POST = handle_any

        class TServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True
            allow_reuse_address = True

            def handle_error(self, request, client_address):
                pass  # a client gone mid-answer is what some modes make

        self.server = TServer(("127.0.0.1", port or 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = "http://127.0.0.1:%d/" % self.port

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
