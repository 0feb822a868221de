"""tempra-exchange account and sync against a real CardDAV server on
127.0.0.1 (Radicale or xandikos), with a second client as the phone.

Run under dbus-run-session: python3 carddav_test.py radicale|xandikos"""

import fcntl
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import davharness as h  # noqa: E402

KIND = "radicale"
TMP = None


def setUpModule():
    global TMP
    TMP = tempfile.mkdtemp(prefix="tempra-sync-")
    h.start_keyring(os.path.join(TMP, "home"))


class SyncCase(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(dir=TMP)
        self.server = h.Server(KIND, os.path.join(self.root, "srv"))
        self.phone = h.Phone(self.server)
        self.folder = os.path.join(self.root, "folder")
        h.make_folder(self.folder, getattr(self, "hand_typed", ()))
        self.url = self.server.url

    def tearDown(self):
        self.server.stop()

    def add_account(self, url=None):
        code, out, err = h.exchange("account", "add", "--carddav", url or self.url, "--user",
                                    h.USER, "--password-stdin", self.folder,
                                    stdin=h.PASSWORD.encode())
        self.assertEqual((code, err), (0, ""), out)

    def sync(self, *extra, expect=0, env=None):
        code, out, err = h.exchange("sync", *extra, self.folder, env=env)
        self.assertEqual(code, expect, out + err)
        return out if expect == 0 else err

    def birthdays(self):
        return h.read_birthdays(self.folder)

    def people(self):
        return sorted(self.birthdays().values())

    def no_year(self):
        """The birthday slots the reminders file marks as without a year."""
        path = os.path.join(self.folder, "Reminders.Dat")
        if not os.path.exists(path):
            return set()
        out = set()
        for line in h.read_file(path).decode().split("\n"):
            f = line.split(" ")
            if f[0] == "B" and f[5] == "1":
                out.add(int(f[1]))
        return out


class Account(SyncCase):
    def test_password_only_in_the_secret_service(self):
        self.add_account()
        code, out, err = h.exchange("account", "list", self.folder)
        self.assertEqual(code, 0, err)
        self.assertIn(self.url, out)
        self.assertIn(h.USER, out)
        # Nowhere in the folder, the output, or the files the sync writes.
        self.phone.put("p1", "Иван Петров", "1985-03-15")
        out = self.sync()
        secret = h.PASSWORD.encode()
        for name, data in h.folder_bytes(self.folder).items():
            self.assertNotIn(secret, data, name)
        self.assertNotIn(h.PASSWORD, out)
        ini = h.read_file(os.path.join(self.folder, "Tempra_accounts.ini"))
        self.assertEqual(ini, ("[CardDAV]\r\nURL=%s\r\nUSER=%s\r\n" % (self.url, h.USER)).encode())
        # Removed: the records stay as the user's own, the password goes.
        code, out, err = h.exchange("account", "remove", self.url, self.folder)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.people(), [("Иван Петров", 1985, 3, 15)])
        code, out, err = h.exchange("sync", self.folder)
        self.assertEqual(code, 2)
        self.assertIn("учётных записей нет", err)

    def test_refusals(self):
        before = h.folder_bytes(self.folder)
        no_bus = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.root, "none")}
        cases = [
            # no Secret Service: refused, said in Russian, nothing written
            (["account", "add", "--carddav", self.url, "--user", "u", "--password-stdin"],
             no_bus, "хранилище паролей"),
            (["account", "add", "--carddav", "http://dav.example.org/", "--user", "u",
              "--password-stdin"], None, "открытым текстом"),
            (["account", "add", "--carddav", "https://u:p@dav.example.org/", "--user", "u",
              "--password-stdin"], None, "не пишутся в адрес"),
            (["account", "add", "--carddav", self.url, "--user", "u", "--password", "x"], None,
             "в командной строке не принимается"),
            (["account", "add", "--carddav", self.url, "--user", "u", "--password-stdin"], None,
             "пароль пуст"),
            (["account", "remove", "https://nowhere.example/"], None, "такой учётной записи нет"),
            # without --password-stdin the password is asked on the terminal only
            (["account", "add", "--carddav", self.url, "--user", "u"], None, "нет терминала"),
        ]
        for args, env, text in cases:
            with self.subTest(args=args):
                stdin = b"" if text == "пароль пуст" else b"secret\n"
                code, out, err = h.exchange(*args, self.folder, stdin=stdin, env=env,
                                            no_terminal=True)
                self.assertEqual(code, 2, out)
                self.assertIn(text, err)
                self.assertNotIn("secret", err)
                self.assertEqual(h.folder_bytes(self.folder), before)

    def test_the_password_is_asked_without_echo(self):
        import pty
        pid, fd = pty.fork()
        if pid == 0:
            os.execv(h.EXCHANGE, [h.EXCHANGE, "account", "add", "--carddav", self.url, "--user",
                                  h.USER, self.folder])
        seen = b""
        while b": " not in seen:
            seen += os.read(fd, 1024)
        self.assertIn("Пароль для %s на %s" % (h.USER, self.url), seen.decode())
        os.write(fd, h.PASSWORD.encode() + b"\n")
        rest = b""
        try:
            while True:
                chunk = os.read(fd, 1024)
                if not chunk:
                    break
                rest += chunk
        except OSError:
            pass
        _, status = os.waitpid(pid, 0)
        self.assertEqual(os.waitstatus_to_exitcode(status), 0, rest)
        self.assertNotIn(h.PASSWORD.encode(), seen + rest)
        self.phone.put("p1", "Иван Петров", "1985-03-15")
        self.sync()
        self.assertEqual(self.people(), [("Иван Петров", 1985, 3, 15)])

    def test_ctrl_c_at_the_prompt_gives_the_echo_back(self):
        import pty
        import termios
        pid, fd = pty.fork()
        if pid == 0:
            os.execv(h.EXCHANGE, [h.EXCHANGE, "account", "add", "--carddav", self.url, "--user",
                                  h.USER, self.folder])
        seen = b""
        while b": " not in seen:
            seen += os.read(fd, 1024)
        self.assertFalse(termios.tcgetattr(fd)[3] & termios.ECHO)
        os.write(fd, b"\x03")
        _, status = os.waitpid(pid, 0)
        self.assertTrue(os.WIFSIGNALED(status))
        self.assertTrue(termios.tcgetattr(fd)[3] & termios.ECHO)
        os.close(fd)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "Tempra_accounts.ini")))

    def test_a_damaged_accounts_file_is_named_and_left(self):
        for content in (b"URL=http://127.0.0.1/\r\n", b"[CardDAV]\r\nURL=ftp://x/\r\nUSER=a\r\n",
                        b"[CardDAV]\r\n" * 5000):
            with self.subTest(content=content[:30]):
                h.write_file(os.path.join(self.folder, "Tempra_accounts.ini"), content)
                code, out, err = h.exchange("sync", self.folder)
                self.assertEqual(code, 2)
                self.assertIn("Tempra_accounts.ini", err)
                self.assertEqual(h.read_file(os.path.join(self.folder, "Tempra_accounts.ini")), content)

    def test_an_account_not_saved_leaves_no_password(self):
        ini = os.path.join(self.folder, "Tempra_accounts.ini")
        h.write_file(ini, b"")
        os.chmod(ini, 0o444)
        code, out, err = h.exchange("account", "add", "--carddav", self.url, "--user", h.USER,
                                    "--password-stdin", self.folder, stdin=h.PASSWORD.encode())
        self.assertEqual(code, 2, out)
        self.assertIn("Tempra_accounts.ini", err)
        os.chmod(ini, 0o644)
        h.write_file(ini, ("[CardDAV]\r\nURL=%s\r\nUSER=%s\r\n" % (self.url, h.USER)).encode())
        err = self.sync(expect=2)
        self.assertIn("пароля этой учётной записи нет", err)

    def test_wrong_password_is_named(self):
        self.phone.put("p1", "Иван Петров", "1985-03-15")
        code, out, err = h.exchange("account", "add", "--carddav", self.url, "--user", h.USER,
                                    "--password-stdin", self.folder, stdin=b"wrong\n")
        self.assertEqual(code, 0, err)
        before = h.folder_bytes(self.folder)
        err = self.sync(expect=2)
        self.assertIn("401", err)
        self.assertNotIn("wrong", err)
        self.assertEqual(h.folder_bytes(self.folder), before)


class Contacts(SyncCase):
    hand_typed = [(3, ("Мама", 1960, 7, 1, "Heart")), (4, ("Иван Петров", 1990, 1, 1))]

    def setUp(self):
        super().setUp()
        self.add_account()

    def test_add_change_rename_delete(self):
        p = self.phone
        p.put("a", "Иван Петров", "1985-03-15")
        p.put("b", "Мария Сидорова", "19920229")
        p.put("c", "Без дня рождения")
        p.put("d", "Ольга Иванова", "BDAY;X-APPLE-OMIT-YEAR=1604:1604-05-12")
        p.put("e", "Пётр", "--0415")
        p.put("f", "Мария Сидорова", "1992-02-29")  # the same person twice
        p.put("g", "Странная", "1985-02-30")
        out = self.sync("--dry-run")
        self.assertIn("Пробный прогон", out)
        self.assertEqual(self.people(), [("Иван Петров", 1990, 1, 1), ("Мама", 1960, 7, 1)])
        out = self.sync()
        self.assertIn("добавлено: Ольга Иванова, 12.05", out)
        self.assertIn("добавлено: Пётр, 15.04", out)
        self.assertIn("невозможная дата", out)
        b = self.birthdays()
        self.assertEqual(sorted(b.values()), sorted([
            ("Мама", 1960, 7, 1), ("Иван Петров", 1990, 1, 1), ("Иван Петров", 1985, 3, 15),
            ("Мария Сидорова", 1992, 2, 29), ("Ольга Иванова", 0, 5, 12), ("Пётр", 0, 4, 15)]))
        # Both year-less forms are year-less records in the reminders file.
        self.assertEqual(self.no_year(), {s for s, r in b.items() if r[1] == 0})
        olga = [s for s, r in b.items() if r[0] == "Ольга Иванова"][0]
        # New ones took free slots with the picture "None".
        ivan = [s for s, r in b.items() if r == ("Иван Петров", 1985, 3, 15)][0]
        maria = [s for s, r in b.items() if r[0] == "Мария Сидорова"][0]
        self.assertEqual(h.read_pictures(self.folder)[ivan], "None")
        # Unchanged server: one request per address book, nothing written.
        before = h.folder_bytes(self.folder)
        out = self.sync()
        self.assertIn("Запросов к серверу: 1.", out)
        self.assertEqual(h.folder_bytes(self.folder), before)
        # A changed date and a rename change the record in place; the picture
        # chosen here stays.
        h.set_picture(self.folder, ivan, "Cookie")
        p.put("a", "Иван Петров", "1985-03-16")
        p.put("b", "Мария Петрова", "1992-02-29")
        out = self.sync()
        b = self.birthdays()
        self.assertEqual(b[ivan], ("Иван Петров", 1985, 3, 16))
        self.assertEqual(b[maria], ("Мария Петрова", 1992, 2, 29))
        self.assertEqual(h.read_pictures(self.folder)[ivan], "Cookie")
        self.assertEqual(b[4], ("Иван Петров", 1990, 1, 1))
        # Deleted, or its birthday removed: the record goes; the hand-typed
        # namesake stays. The twin of Мария takes over when one card goes.
        # A year given to a year-less contact: the same record, now with it.
        p.put("d", "Ольга Иванова", "1988-05-12")
        self.sync()
        self.assertEqual(self.birthdays()[olga], ("Ольга Иванова", 1988, 5, 12))
        self.assertNotIn(olga, self.no_year())
        p.delete("a")
        p.put("b", "Мария Петрова")
        p.delete("f")
        p.delete("d")
        p.delete("e")
        out = self.sync()
        self.assertEqual(self.people(), [("Иван Петров", 1990, 1, 1), ("Мама", 1960, 7, 1)])
        self.assertIn("удалено", out)
        self.assertEqual(self.no_year(), set())

    def test_duplicates_and_hand_typed_never_touched(self):
        self.phone.put("x", "Мама", "1960-07-01")
        self.phone.put("y", "Мама", "1960-07-01")
        out = self.sync()
        self.assertEqual(out.count("уже в списке"), 1, out)
        self.assertEqual(self.people(), [("Иван Петров", 1990, 1, 1), ("Мама", 1960, 7, 1)])
        self.assertNotIn("уже в списке", self.sync())  # said once
        self.phone.put("x", "Мама", "1960-07-02")
        self.sync()
        b = self.birthdays()
        self.assertEqual(b[3], ("Мама", 1960, 7, 1))
        self.assertEqual(sorted(b.values()), [("Иван Петров", 1990, 1, 1), ("Мама", 1960, 7, 1),
                                               ("Мама", 1960, 7, 2)])

    def test_conflicts(self):
        p = self.phone
        for uid, name in (("n", "Имя"), ("d", "Дата"), ("e", "Удаляемый"), ("h", "Удалён здесь"),
                          ("k", "Удалён здесь 2"), ("s", "Одна сторона")):
            p.put(uid, name, "2000-01-10")
        self.sync()
        slot = {r[0]: s for s, r in self.birthdays().items()}
        # Both sides change the name differently: ours stays, said once.
        h.edit_birthday(self.folder, slot["Имя"], ("Имя здесь", 2000, 1, 10))
        p.put("n", "Имя там", "2000-01-10")
        # The date here, the name there: both are taken.
        h.edit_birthday(self.folder, slot["Дата"], ("Дата", 2000, 1, 11))
        p.put("d", "Дата там", "2000-01-10")
        # Edited here, deleted there: stays, as the user's own.
        h.edit_birthday(self.folder, slot["Удаляемый"], ("Удаляемый", 2000, 2, 10))
        p.delete("e")
        # Deleted here, unchanged there: stays deleted; changed there: back.
        h.edit_birthday(self.folder, slot["Удалён здесь"], None)
        h.edit_birthday(self.folder, slot["Удалён здесь 2"], None)
        p.put("k", "Удалён здесь 2", "2000-01-12")
        # Changed only here: kept.
        h.edit_birthday(self.folder, slot["Одна сторона"], ("Одна сторона", 1999, 1, 10))
        out = self.sync()
        b = self.birthdays()
        self.assertEqual(b[slot["Имя"]], ("Имя здесь", 2000, 1, 10))
        self.assertEqual(out.count("оставлено здешнее Имя здесь"), 1, out)
        self.assertEqual(b[slot["Дата"]], ("Дата там", 2000, 1, 11))
        self.assertEqual(b[slot["Удаляемый"]], ("Удаляемый", 2000, 2, 10))
        self.assertIn("запись остаётся вашей", out)
        self.assertNotIn("Удалён здесь", [r[0] for s, r in b.items() if s == slot["Удалён здесь"]])
        self.assertIn("остаётся удалённым: Удалён здесь, 10.01.2000", out)
        self.assertIn(("Удалён здесь 2", 2000, 1, 12), b.values())
        self.assertEqual(b[slot["Одна сторона"]], ("Одна сторона", 1999, 1, 10))
        # The next sync says none of it again and changes nothing.
        before = h.folder_bytes(self.folder)
        out = self.sync()
        self.assertNotIn("оставлено здешнее", out)
        self.assertNotIn("остаётся", out)
        self.assertEqual(h.folder_bytes(self.folder), before)
        # The kept record is the user's: a new change there leaves it.
        p.put("e", "Удаляемый", "2000-01-10")
        self.sync()
        self.assertEqual(self.birthdays()[slot["Удаляемый"]], ("Удаляемый", 2000, 2, 10))

    def test_a_record_moved_by_the_list_follows(self):
        self.phone.put("a", "Иван Сидоров", "1985-03-15")
        self.sync()
        slot = [s for s, r in self.birthdays().items() if r[0] == "Иван Сидоров"][0]
        rec = self.birthdays()[slot]
        h.edit_birthday(self.folder, slot, None)
        h.edit_birthday(self.folder, 100, rec)
        self.phone.put("a", "Иван Сидоров", "1985-03-17")
        self.sync()
        self.assertEqual(self.birthdays()[100], ("Иван Сидоров", 1985, 3, 17))
        self.assertEqual(len(self.people()), 3)

    def test_slots_running_out(self):
        for i in range(500):
            if i not in (3, 4, 10, 11):
                h.edit_birthday(self.folder, i, ("Человек %d" % i, 1980, 1, 1))
        for i in range(5):
            self.phone.put("c%d" % i, "Контакт %d" % i, "1990-05-0%d" % (i + 1))
        out = self.sync()
        self.assertIn("Не поместилось, в списке нет места: 3.", out)
        self.assertEqual(out.count("не поместилось"), 3)
        self.assertEqual(len(self.birthdays()), 500)
        # Room made: the rest comes at the next sync.
        h.edit_birthday(self.folder, 20, None)
        h.edit_birthday(self.folder, 21, None)
        h.edit_birthday(self.folder, 22, None)
        self.sync()
        self.assertEqual(sum(r[0].startswith("Контакт") for r in self.birthdays().values()), 5)

    def test_a_book_gone_from_the_server(self):
        self.phone.put("a", "Иван Сидоров", "1985-03-15")
        self.sync()
        other = self.server.book.rstrip("/") + "-2/"
        self.server.make_book(other)
        self.assertIn(self.server.request("DELETE", self.server.book)[0], (200, 204))
        self.server.book = other
        self.phone.put("b", "Пётр Иванов", "1970-01-02")
        out = self.sync()
        self.assertIn("адресной книги больше нет на сервере, запись остаётся вашей: Иван Сидоров",
                      out)
        self.assertIn(("Иван Сидоров", 1985, 3, 15), self.people())
        self.assertIn(("Пётр Иванов", 1970, 1, 2), self.people())
        self.phone.put("b", "Пётр Иванов", "1970-01-03")
        self.sync()
        self.assertIn(("Пётр Иванов", 1970, 1, 3), self.people())

    def test_a_book_on_another_server_is_not_taken_from_the_file(self):
        self.phone.put("a", "Иван Сидоров", "1985-03-15")
        self.sync()
        other = h.Proxy(self.server.port)
        try:
            state = os.path.join(self.folder, "Contacts.Dat")
            text = h.read_file(state).decode().replace(self.url, other.url)
            # The account stays the server's; only its books point elsewhere.
            lines = text.split("\n")
            lines = [l.replace(other.url, self.url, 1) if l.startswith(("BOOK", "LINK")) else l
                     for l in lines]
            h.write_file(state, "\n".join(lines).encode())
            self.phone.put("a", "Иван Сидоров", "1985-03-16")
            self.sync()
            self.assertEqual(other.count, 0)
            self.assertIn(("Иван Сидоров", 1985, 3, 16), self.people())
        finally:
            other.stop()

    def test_refused_while_a_window_holds_the_folder(self):
        self.phone.put("a", "Иван Сидоров", "1985-03-15")
        before = h.folder_bytes(self.folder)
        with open(os.path.join(self.folder, "Tempra.lock"), "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            err = self.sync(expect=2)
        self.assertIn("папку занял Ежедневник", err)
        self.assertEqual(h.folder_bytes(self.folder), before)

    def test_many_contacts(self):
        for i in range(501):
            self.phone.put("m%03d" % i, "Контакт %03d" % i,
                           "19%02d-%02d-%02d" % (i % 100, i % 12 + 1, i % 28 + 1))
        out = self.sync()
        self.assertIn("Не поместилось, в списке нет места: 3.", out)
        self.assertEqual(len(self.birthdays()), 500)
        out = self.sync()
        self.assertIn("Запросов к серверу: 1.", out)


class Discovery(SyncCase):
    def test_from_the_server_the_book_or_the_well_known_place(self):
        self.phone.put("a", "Иван Петров", "1985-03-15")
        for url in (self.url, self.url.rstrip("/") + self.server.book,
                    self.url + "nothing-here/"):
            with self.subTest(url=url):
                h.make_folder(self.folder)
                for n in ("Contacts.Dat", "Tempra_accounts.ini"):
                    if os.path.exists(os.path.join(self.folder, n)):
                        os.unlink(os.path.join(self.folder, n))
                self.add_account(url)
                self.sync()
                self.assertEqual(self.people(), [("Иван Петров", 1985, 3, 15)])

    def test_without_sync_token_the_ctag_listing(self):
        proxy = h.Proxy(self.server.port)
        proxy.strip_sync = True
        try:
            self.add_account(proxy.url)
            self.phone.put("a", "Иван Петров", "1985-03-15")
            self.phone.put("b", "Мария", "1990-01-02")
            self.sync()
            self.assertEqual(len(self.people()), 2)
            self.assertIn("\t0\t", h.read_file(os.path.join(self.folder, "Contacts.Dat"))
                          .decode().splitlines()[1])
            proxy.count = 0
            before = h.folder_bytes(self.folder)
            self.sync()
            self.assertEqual(proxy.count, 1)
            self.assertEqual(h.folder_bytes(self.folder), before)
            self.phone.put("a", "Иван Петров", "1985-03-16")
            self.phone.delete("b")
            self.sync()
            self.assertEqual(self.people(), [("Иван Петров", 1985, 3, 16)])
        finally:
            proxy.stop()

    def test_a_certificate_that_does_not_verify_is_refused(self):
        if KIND != "radicale":
            self.skipTest("the server with its own certificate is Radicale")
        tls = h.Server("radicale", os.path.join(self.root, "tls"), tls=True)
        try:
            self.add_account(tls.url)
            before = h.folder_bytes(self.folder)
            err = self.sync(expect=2)
            self.assertIn("сертификат сервера не прошёл проверку", err)
            self.assertIn("ничего не записано", err)
            self.assertEqual(h.folder_bytes(self.folder), before)
        finally:
            tls.stop()


class Faults(SyncCase):
    def setUp(self):
        super().setUp()
        self.proxy = h.Proxy(self.server.port)
        self.add_account(self.proxy.url)
        for i in range(3):
            self.phone.put("f%d" % i, "Контакт %d" % i, "1990-05-0%d" % (i + 1))

    def tearDown(self):
        self.proxy.stop()
        super().tearDown()

    def test_faults_change_nothing_and_are_named(self):
        env = {"TEMPRA_DAV_TIMEOUT": "2"}
        cases = [("drop", ""), ("412", "412"), ("500", "500"), ("slow", "нет ответа"),
                 ("truncated", ""), ("garbage", "multistatus"),
                 ("loop", "перенаправлений"), ("huge", "больше 32 МБ")]
        for first in (True, False):
            if not first:
                self.sync()
                self.phone.put("f0", "Контакт 0", "1990-06-01")
                self.phone.delete("f1")
            for mode, text in cases:
                for after in (0, 1, 2):
                    with self.subTest(first=first, mode=mode, after=after):
                        before = h.folder_bytes(self.folder)
                        self.proxy.mode, self.proxy.count, self.proxy.fail_after = mode, 0, after
                        code, out, err = h.exchange("sync", self.folder, env=env)
                        self.proxy.mode = None
                        if code == 0 and self.proxy.count <= after:
                            continue  # the sync was done before the fault
                        self.assertEqual(code, 2, out)
                        self.assertIn("ничего не записано", err)
                        self.assertIn(text, err)
                        self.assertEqual(h.folder_bytes(self.folder), before)
            self.sync()
        self.assertEqual(self.people(), [("Контакт 0", 1990, 6, 1), ("Контакт 2", 1990, 5, 3)])

    def test_kills_at_every_step_converge(self):
        # The commit's steps are stretched by a slow server; the sync is
        # killed after ever longer waits, then run to its end.
        self.proxy.delay = 0.05
        for i in range(3, 12):
            self.phone.put("f%d" % i, "Контакт %d" % i, "1991-05-%02d" % (i + 1))
        for k in range(1, 30):
            wait = 0.02 * k
            proc = subprocess.Popen([h.EXCHANGE, "sync", self.folder], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            time.sleep(wait)
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            if k == 15:
                self.phone.put("f0", "Контакт 0", "1990-07-01")
            b = self.birthdays()
            names = [r[0] for r in b.values()]
            self.assertEqual(len(names), len(set(names)), names)
        self.proxy.delay = 0
        self.sync()
        self.sync()
        self.assertEqual(len(self.people()), 12)
        self.assertIn(("Контакт 0", 1990, 7, 1), self.people())
        out = self.sync()
        self.assertIn("Добавлено: 0, изменено: 0, удалено: 0.", out)


class KillAtEveryStep(SyncCase):
    """The save cut at each of its steps leaves the folder all before or all
    after, and the next sync ends where an uncut one ends."""

    def events(self, folder):
        ics = os.path.join(self.root, "check.ics")
        code, out, err = h.exchange("export-ics", ics, folder)
        self.assertEqual(code, 0, err)
        text = h.read_file(ics).decode()
        os.unlink(ics)
        return sorted(l for l in text.splitlines() if l.startswith(("SUMMARY", "DTSTART")))

    def test_kill_at_every_step(self):
        killable = os.environ["TEMPRA_EXCHANGE_KILLABLE"]
        self.add_account()
        for i in range(4):
            self.phone.put("k%d" % i, "Контакт %d" % i, "1990-05-0%d" % (i + 1))
        self.sync()
        self.phone.put("k0", "Контакт 0", "1990-06-01")
        self.phone.delete("k1")
        self.phone.put("k9", "Новый", "2001-01-01")
        slot = [s for s, r in self.birthdays().items() if r[0] == "Контакт 2"][0]
        h.edit_birthday(self.folder, slot, ("Контакт 2 здесь", 1990, 5, 3))
        start = h.folder_bytes(self.folder)
        before = self.events(self.folder)
        ref = os.path.join(self.root, "ref")
        shutil.copytree(self.folder, ref)
        self.assertEqual(h.exchange("sync", ref)[0], 0)
        after_bytes = h.folder_bytes(ref)
        after = self.events(ref)
        self.assertNotEqual(before, after)
        step = 1
        while True:
            shutil.rmtree(self.folder)
            os.makedirs(self.folder)
            for n, data in start.items():
                h.write_file(os.path.join(self.folder, n), data)
            p = subprocess.run([killable, "sync", self.folder], capture_output=True,
                               env=dict(os.environ, TEMPRA_KILL_AT_STEP=str(step)))
            if p.returncode == 0:
                break
            self.assertEqual(p.returncode, -signal.SIGKILL, p.stderr.decode())
            self.assertIn(self.events(self.folder), (before, after), "step %d" % step)
            self.sync()
            self.assertEqual(h.folder_bytes(self.folder), after_bytes, "step %d" % step)
            step += 1
        self.assertGreater(step, 10)


class RandomRounds(SyncCase):
    """Random changes on both sides against a model of the merge rules."""

    ROUNDS = int(os.environ.get("TEMPRA_SYNC_ROUNDS", "200"))

    def test_random_rounds(self):
        seed = int(os.environ.get("TEMPRA_SYNC_SEED", str(random.randrange(1 << 30))))
        print("seed", seed, file=sys.stderr)
        rnd = random.Random(seed)
        self.add_account()
        # Model: contact uid -> dict(remote=(name,y,m,d) or None, base=..., slot=int or None,
        # linked=bool); hand-typed records: slot -> record.
        remote, model, hand = {}, {}, {}
        serial = [0]

        used_dates = set()

        def fresh_date():
            # Every date once: a record renamed and moved is found by its date.
            while True:
                d = (rnd.randrange(1950, 2010), rnd.randrange(1, 13), rnd.randrange(1, 29))
                if d not in used_dates:
                    used_dates.add(d)
                    return d

        def new_person():
            serial[0] += 1
            return ("Человек %d" % serial[0],) + fresh_date()

        rounds = 0
        while rounds < self.ROUNDS:
            local = self.birthdays()
            for _ in range(rnd.randrange(1, 4)):
                op = rnd.randrange(9)
                linked = [u for u, m in model.items() if m["slot"] is not None]
                if op == 0 or not remote:
                    serial[0] += 1
                    uid = "r%d" % serial[0]
                    remote[uid] = new_person()
                    self.phone.put(uid, remote[uid][0], "%04d-%02d-%02d" % remote[uid][1:])
                elif op == 1:
                    uid = rnd.choice(sorted(remote))
                    n, y, m, d = remote[uid]
                    remote[uid] = (n + "+", y, m, d) if rnd.random() < 0.5 else \
                        (n,) + fresh_date()
                    self.phone.put(uid, remote[uid][0], "%04d-%02d-%02d" % remote[uid][1:])
                elif op == 2:
                    uid = rnd.choice(sorted(remote))
                    del remote[uid]
                    self.phone.delete(uid)
                elif op in (3, 4) and linked:
                    uid = rnd.choice(linked)
                    m = model[uid]
                    n, y, mo, d = local[m["slot"]]
                    rec = (n + "*", y, mo, d) if op == 3 else (n,) + fresh_date()
                    if m.get("edited"):
                        continue  # one property a round, so the record is found again
                    m["edited"] = True
                    h.edit_birthday(self.folder, m["slot"], rec)
                    local[m["slot"]] = rec
                elif op == 5 and linked:
                    uid = rnd.choice(linked)
                    m = model[uid]
                    if m.get("edited"):
                        continue
                    h.edit_birthday(self.folder, m["slot"], None)
                    del local[m["slot"]]
                    m["slot"] = None
                    m["deleted_here"] = True
                elif op == 7:
                    # The list window saved: its rows packed, edits and all.
                    moved = h.pack_list(self.folder)
                    local = {moved[s]: r for s, r in local.items()}
                    hand = {moved[s]: r for s, r in hand.items()}
                    for m in model.values():
                        if isinstance(m["slot"], int):
                            m["slot"] = moved[m["slot"]]
                elif op == 6:
                    free = [s for s in range(500) if s not in local]
                    if free:
                        s = rnd.choice(free)
                        rec = new_person()
                        h.edit_birthday(self.folder, s, rec)
                        local[s] = rec
                        hand[s] = rec
            # The rules, applied to the model.
            expected_hand = dict(hand)
            for uid in sorted(set(remote) | set(model)):
                m = model.get(uid)
                r = remote.get(uid)
                if m is None:
                    model[uid] = {"base": r, "slot": "new", "value": r}
                    continue
                m.pop("edited", None)
                if m["slot"] is None:
                    if m.get("deleted_here"):
                        if r is None:
                            del model[uid]
                        elif r != m["base"]:
                            m.update(base=r, slot="new", value=r, deleted_here=False)
                    continue
                cur = local[m["slot"]]
                if r is None:
                    if cur == m["base"]:
                        del model[uid]
                    else:
                        expected_hand[m["slot"]] = cur
                        hand[m["slot"]] = cur
                        del model[uid]
                    continue
                base = m["base"]
                name = r[0] if cur[0] == base[0] else cur[0]
                date = r[1:] if cur[1:] == base[1:] else cur[1:]
                m.update(base=r, value=(name,) + tuple(date))
            self.sync()
            got = self.birthdays()
            for uid, m in list(model.items()):
                if m["slot"] == "new":
                    slots = [s for s, v in got.items() if v == m["value"] and s not in hand]
                    self.assertEqual(len(slots), 1, (seed, rounds, uid, m, got))
                    m["slot"] = slots[0]
            want = {s: v for s, v in expected_hand.items()}
            for uid, m in model.items():
                if m["slot"] is not None:
                    want[m["slot"]] = m["value"]
            self.assertEqual(got, want, "seed %d round %d" % (seed, rounds))
            # Each contact's record is still linked to it, wherever it moved.
            links = {}
            for line in h.read_file(os.path.join(self.folder, "Contacts.Dat")).decode().split("\n"):
                f = line.split("\t")
                if f[0] == "LINK" and int(f[5]) >= 0:
                    links[f[3].rsplit("/", 1)[1][:-4]] = int(f[5])
            self.assertEqual(links, {u: m["slot"] for u, m in model.items()
                                     if m["slot"] is not None},
                             "seed %d round %d" % (seed, rounds))
            rounds += 1


if __name__ == "__main__":
    KIND = sys.argv.pop(1)
    unittest.main(verbosity=2)
