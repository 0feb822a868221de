"""tempra-exchange account add --caldav against a real CalDAV server on
127.0.0.1 (Radicale or xandikos): discovery of the calendars, the one the
account names, the password only in the Secret Service.

Run under dbus-run-session: python3 caldav_test.py radicale|xandikos"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import davharness as h  # noqa: E402

KIND = "radicale"
TMP = None


def setUpModule():
    global TMP
    TMP = tempfile.mkdtemp(prefix="tempra-caldav-")
    h.start_keyring(os.path.join(TMP, "home"))


def make_calendar(server, path, name):
    body = ('<?xml version="1.0" encoding="utf-8"?><C:mkcalendar xmlns:D="DAV:" '
            'xmlns:C="urn:ietf:params:xml:ns:caldav"><D:set><D:prop><D:displayname>%s'
            '</D:displayname></D:prop></D:set></C:mkcalendar>' % name).encode()
    status = server.request("MKCALENDAR", path, body)[0]
    if status == 501:
        # xandikos makes calendars by the extended MKCOL only.
        body = ('<?xml version="1.0" encoding="utf-8"?><D:mkcol xmlns:D="DAV:" '
                'xmlns:C="urn:ietf:params:xml:ns:caldav"><D:set><D:prop><D:resourcetype>'
                '<D:collection/><C:calendar/></D:resourcetype><D:displayname>%s</D:displayname>'
                '</D:prop></D:set></D:mkcol>' % name).encode()
        status = server.request("MKCOL", path, body)[0]
    assert status == 201, status


class CalendarCase(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(dir=TMP)
        self.server = h.Server(KIND, os.path.join(self.root, "srv"))
        self.folder = os.path.join(self.root, "folder")
        h.make_folder(self.folder)
        self.ini = os.path.join(self.folder, "Tempra_accounts.ini")
        if KIND == "radicale":
            self.home = "/%s/" % h.USER
            # The user's own collection comes with the first request.
            self.server.request("PROPFIND", self.home, b"", {"Depth": "0"})
            make_calendar(self.server, self.home + "tasks/", "Дела")
        else:
            # xandikos makes the user's calendar by itself.
            self.home = "/%s/calendars/" % h.USER
            self.server.request("PROPPATCH", self.home + "calendar/",
                                b'<?xml version="1.0"?><D:propertyupdate xmlns:D="DAV:"><D:set>'
                                b'<D:prop><D:displayname>\xd0\x94\xd0\xb5\xd0\xbb\xd0\xb0'
                                b'</D:displayname></D:prop></D:set></D:propertyupdate>')
        self.first = self.server.url.rstrip("/") + self.home + (
            "tasks/" if KIND == "radicale" else "calendar/")

    def tearDown(self):
        self.server.stop()

    def add(self, *args, password=h.PASSWORD, url=None):
        return h.exchange("account", "add", "--caldav", url or self.server.url, "--user",
                          h.USER, "--password-stdin", *args, self.folder,
                          stdin=password.encode())



class CalendarAccount(CalendarCase):
    def test_the_only_calendar_found_from_the_server(self):
        code, out, err = self.add()
        self.assertEqual((code, err), (0, ""), out)
        self.assertIn("календарь " + self.first, out)
        ini = h.read_file(self.ini).decode()
        self.assertEqual(ini, "[CalDAV]\r\nURL=%s\r\nUSER=%s\r\nCALENDAR=%s\r\n"
                         % (self.server.url, h.USER, self.first))
        self.assertNotIn(h.PASSWORD, ini)
        code, out, err = h.exchange("account", "list", self.folder)
        self.assertEqual((code, err), (0, ""))
        self.assertIn("CalDAV %s, пользователь %s, календарь %s" % (self.server.url, h.USER,
                                                                     self.first), out)
        # Until tasks sync, the sync says so and writes nothing.
        before = h.folder_bytes(self.folder)
        code, out, err = h.exchange("sync", self.folder)
        self.assertEqual((code, err), (0, ""), out)
        self.assertIn("задачи с календарём пока не синхронизируются", out)
        self.assertEqual(h.folder_bytes(self.folder), before)

    def test_from_the_calendar_the_principal_or_the_well_known_place(self):
        principal = "/%s/" % h.USER
        for url in (self.first, self.server.url.rstrip("/") + principal,
                    self.server.url + "nowhere/"):
            with self.subTest(url=url):
                if os.path.exists(self.ini):
                    os.remove(self.ini)
                code, out, err = self.add(url=url)
                self.assertEqual((code, err), (0, ""), out)
                self.assertIn("CALENDAR=%s\r\n" % self.first, h.read_file(self.ini).decode())

    def test_one_of_several_is_named(self):
        make_calendar(self.server, self.home + "family/", "Семья")
        code, out, err = self.add()
        self.assertEqual(code, 2, out)
        self.assertIn("календарей несколько", err)
        self.assertIn('"Семья"', err)
        self.assertIn("учётная запись не сохранена", err)
        self.assertFalse(os.path.exists(self.ini))
        for name in ("Семья", "family", self.server.url.rstrip("/") + self.home + "family/"):
            with self.subTest(name=name):
                if os.path.exists(self.ini):
                    os.remove(self.ini)
                code, out, err = self.add("--calendar", name)
                self.assertEqual((code, err), (0, ""), out)
                self.assertIn("CALENDAR=%sfamily/\r\n" % (self.server.url.rstrip("/") + self.home),
                              h.read_file(self.ini).decode())
        code, out, err = self.add("--calendar", "Работа")
        self.assertEqual(code, 2)
        self.assertIn('календаря "Работа" нет', err)

    def test_refusals_store_nothing(self):
        for args, password, why in (
                ((), "wrong", "401"),
                (("--calendar", "Дела"), "", "пароль пуст"),
        ):
            with self.subTest(why=why):
                code, out, err = self.add(*args, password=password)
                self.assertEqual(code, 2, out)
                self.assertIn(why, err)
                self.assertNotIn(h.PASSWORD, out + err)
                self.assertFalse(os.path.exists(self.ini))
        code, out, err = h.exchange("account", "add", "--carddav", self.server.url, "--user",
                                    h.USER, "--calendar", "Дела", self.folder)
        self.assertEqual(code, 2)
        self.assertIn("только вместе с --caldav", err)

    def test_address_book_and_calendar_of_one_server(self):
        code, out, err = h.exchange("account", "add", "--carddav", self.server.url, "--user",
                                    h.USER, "--password-stdin", self.folder,
                                    stdin=h.PASSWORD.encode())
        self.assertEqual((code, err), (0, ""), out)
        code, out, err = self.add()
        self.assertEqual((code, err), (0, ""), out)
        self.assertIn("Учётная запись добавлена", out)
        ini = h.read_file(self.ini).decode()
        self.assertTrue(ini.startswith("[CardDAV]\r\nURL=%s\r\nUSER=%s\r\n[CalDAV]\r\n"
                                       % (self.server.url, h.USER)), ini)
        # The address book's sync goes on as before beside the calendar.
        code, out, err = h.exchange("sync", self.folder)
        self.assertEqual((code, err), (0, ""), out)
        self.assertIn("Добавлено: 0", out)
        code, out, err = h.exchange("account", "remove", self.server.url, self.folder)
        self.assertEqual((code, err), (0, ""), out)
        self.assertEqual(h.read_file(self.ini), b"")


PROBE = os.environ.get("TEMPRA_CALDAV_PROBE", "tempra-caldav-probe")

TASK = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tempra//tempra-exchange//RU\r\n"
        "BEGIN:VEVENT\r\nUID:tempra-task-1@tempra\r\nDTSTAMP:20260101T000000Z\r\n"
        "SUMMARY:%s\r\nDTSTART:20270314T093000\r\nDURATION:PT1M\r\n"
        "DESCRIPTION:В Ежедневнике: 14.03.2027 09:30 (один раз)\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n")


class ConditionalWrites(CalendarCase):
    """The client's writes never replace what another device wrote unseen."""

    def probe(self, *args, url=None):
        import subprocess
        p = subprocess.run([PROBE, url or self.server.url, h.USER] + list(args),
                           input=h.PASSWORD.encode(), capture_output=True, timeout=60)
        return p.returncode, p.stdout.decode()

    def event(self, name):
        path = os.path.join(self.root, name + ".ics")
        h.write_file(path, (TASK % name).encode())
        return path

    def phone_bytes(self):
        return self.server.request("GET", self.href)[1]

    def test_new_only_where_none_and_changes_only_as_seen(self):
        self.href = self.home + ("tasks/" if KIND == "radicale" else "calendar/") + "t1.ics"
        code, out = self.probe("put", self.href, self.event("Встреча"))
        self.assertEqual(code, 0, out)
        etag = out.split()[1] if len(out.split()) > 1 else ""
        # Written and read back as the task it is.
        code, out = self.probe("get", self.first, self.href)
        self.assertEqual(code, 0, out)
        self.assertIn("task Встреча", out)
        if not etag:
            etag = out.split()[1]
        # A second new one of the same name: the server's stays.
        code, out = self.probe("put", self.href, self.event("Другая"))
        self.assertEqual((code, out.split()[:2]), (2, ["status", "412"]), out)
        self.assertIn("SUMMARY:Встреча", self.phone_bytes().decode())
        # The phone changes it; a change over the old ETag is refused.
        phone = (TASK % "С телефона").encode()
        st, _ = self.server.request("PUT", self.href, phone,
                                    {"Content-Type": "text/calendar; charset=utf-8"})
        self.assertIn(st, (200, 201, 204))
        before = self.phone_bytes()
        for args in (("put", self.href, self.event("Наша"), etag), ("delete", self.href, etag)):
            with self.subTest(verb=args[0]):
                code, out = self.probe(*args)
                self.assertEqual((code, out.split()[:2]), (2, ["status", "412"]), out)
                self.assertEqual(self.phone_bytes(), before)
        # Over the ETag seen now, it goes through.
        code, out = self.probe("get", self.first, self.href)
        now = out.split()[1]
        code, out = self.probe("put", self.href, self.event("Наша"), now)
        self.assertEqual(code, 0, out)
        code, out = self.probe("get", self.first, self.href)
        code, out = self.probe("delete", self.href, out.split()[1])
        self.assertEqual(code, 0, out)
        self.assertEqual(self.server.request("GET", self.href)[0], 404)

    def test_a_412_from_the_proxy_is_said_and_writes_nothing(self):
        self.href = self.home + ("tasks/" if KIND == "radicale" else "calendar/") + "t2.ics"
        proxy = h.Proxy(self.server.port if KIND == "radicale" else self.server.inner)
        try:
            proxy.mode = "412"
            code, out = self.probe("put", self.href, self.event("Встреча"), url=proxy.url)
            self.assertEqual((code, out.split()[:2]), (2, ["status", "412"]), out)
            self.assertIn("изменено на сервере", out)
            self.assertEqual(self.server.request("GET", self.href)[0], 404)
        finally:
            proxy.stop()


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] in ("radicale", "xandikos"):
        KIND = sys.argv.pop(1)
    unittest.main(verbosity=2)
