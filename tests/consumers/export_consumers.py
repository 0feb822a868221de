# The exported calendar as real programs read it: khal, calcurse,
# python3-icalendar with dateutil, and a Radicale CalDAV server on
# 127.0.0.1 (every event PUT alone and the whole calendar PUT at once, both
# read back). Each one's occurrences, day by day over several years, must
# be the rows the planner's check gives under faketime.
# Usage: export_consumers.py TEMPRA-EXCHANGE TEMPRA-AGENDA
import base64
import collections
import datetime
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

import icalendar
from dateutil import rrule

exchange, agenda = sys.argv[1:3]
FIRST, LAST = datetime.date(2024, 1, 1), datetime.date(2029, 12, 31)

# Every kind of repetition and the dates that need care: the leap day, the
# 29th to 31st, days past a month's end, years the planner wraps, birth
# years ahead or unknown, records the planner never shows.
BIRTHDAYS = [
    ('Високосная', 1992, 2, 29), ('Новогодняя', 1980, 12, 31), ('Первое января', 1970, 1, 1),
    ('Первое марта', 1991, 3, 1), ('Год не указан', 0, 7, 7), ('Родится в 2030', 2030, 3, 15),
    ('Год 3001', 3001, 4, 20), ('Год 9999, 29 февраля', 9999, 2, 29),
    ('30 февраля', 1980, 2, 30), ('0 марта', 1980, 3, 0), ('31 апреля', 1980, 4, 31),
    ('Apple 1604', 1604, 5, 12), ('', 1990, 6, 1), ('Месяц 13', 1980, 13, 1),
    ('Месяц 13, день 0', 1980, 13, 0),
    ('Имя, с; запятой \\ и "кавычкой"', 1985, 8, 8),
]
MONTHLY, ONCE = 128, None
TASKS = [  # name, year, month, day, hour, minute, interval (None: once)
    ('Ежемесячно 29', 2022, 1, 29, 9, 0, MONTHLY), ('Ежемесячно 30', 2022, 11, 30, 10, 15, MONTHLY),
    ('Передать показания счётчиков', 2022, 12, 31, 23, 59, 200),
    ('Ежемесячно 5', 2020, 7, 5, 0, 0, MONTHLY), ('Ежемесячно 45', 2020, 7, 45, 8, 0, MONTHLY),
    ('Ежегодно 29 февраля', 2016, 2, 29, 7, 0, 1), ('Интервал 0', 2019, 4, 1, 7, 0, 0),
    ('Раз в два года', 2021, 6, 10, 12, 0, 2), ('Раз в два года 29 февраля', 2020, 2, 29, 8, 0, 2),
    ('Раз в три года 0 марта', 2021, 3, 0, 6, 0, 3), ('Раз в пять лет 30 февраля', 2003, 2, 30, 6, 0, 5),
    ('Один раз', 2025, 7, 4, 14, 0, ONCE), ('Один раз 29 февраля', 2028, 2, 29, 8, 30, ONCE),
    ('Один раз, год 2283', 2283, 7, 1, 9, 0, ONCE), ('Один раз, год 26', 26, 3, 10, 6, 0, ONCE),
    ('Один раз 45 января', 2024, 1, 45, 6, 0, ONCE), ('Один раз в 25:70', 2025, 5, 5, 25, 70, ONCE),
    ('', 2026, 6, 2, 9, 0, 1), ('Ежемесячно, день 0', 2024, 5, 0, 6, 0, MONTHLY),
]


def write_folder(folder):
    holy = b''.join(struct.pack('<B127sHHH', len(n.encode()), n.encode(), y, m, d)
                    for n, y, m, d in BIRTHDAYS)
    job = b''.join(struct.pack('<B254sxHHHBB', len(t[0].encode()), t[0].encode(), *t[1:6])
                   for t in TASKS)
    rep = b''.join(struct.pack('<BB', t[6] is not None, t[6] if t[6] is not None else 1)
                   for t in TASKS)
    for name, data, size in (('HolyDay', holy, 134), ('Job', job, 264), ('JobRep', rep, 2)):
        open(os.path.join(folder, name + '.Dat'), 'wb').write(data.ljust(500 * size, b'\0'))
    open(os.path.join(folder, 'HolyDayGlyph.Dat'), 'wb').write(b'None\r\n' * 500)


def days():
    d = FIRST
    while d <= LAST:
        yield d
        d += datetime.timedelta(days=1)


def planner(folder):
    """The rows the planner's check shows for each day. Run on the first of
    every month under faketime with a look-ahead of the month's length, it
    names every occurrence of that month with its days left."""
    fake = next(p for p in ('/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1',
                            '/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1')
                if os.path.exists(p))
    out = {day: [] for day in days()}
    month = FIRST
    while month <= LAST:
        following = (month + datetime.timedelta(days=31)).replace(day=1)
        length = (following - month).days
        ini = 'INTERVALH=%d\r\nINTERVALJ=%d\r\n' % (length, length)
        open(os.path.join(folder, 'Tempra_121207.ini'), 'w', newline='').write(
            ini + 'FLASHH=FALSE\r\nFLASHJ=FALSE\r\nVISIBLEH=FALSE\r\nVISIBLEJ=FALSE\r\n')
        env = dict(os.environ, LD_PRELOAD=fake, FAKETIME='@%s 12:00:00' % month,
                   FAKETIME_DONT_FAKE_MONOTONIC='1')
        rows = subprocess.run([agenda, folder], env=env, capture_output=True, text=True,
                              check=True).stdout.splitlines()
        assert rows[0].startswith('Сегодня   %d.%02d.%d' % (1, month.month, month.year)), rows[0]
        birthdays = True
        for line in rows[1:]:
            if line.startswith(('До дня рождения', 'Пока ничего')):
                birthdays = True
            elif line.startswith(('До свершения', 'Дел никаких')):
                birthdays = False
            else:
                name, rest = line.split('\t')[:2]
                words = {'Сегодня !!!': 0, 'Завтра !': 1}
                left = words[rest] if rest in words else int(rest.split()[0])
                day = month + datetime.timedelta(days=left)
                out[day].append('День рождения: ' + name if birthdays else name)
        month = following
    return {day: sorted(names) for day, names in out.items()}


def expand(ics_bytes):
    """Occurrences by python3-icalendar and dateutil's rrule."""
    out = collections.defaultdict(list)
    cal = icalendar.Calendar.from_ical(ics_bytes)
    for e in cal.walk('VEVENT'):
        start = e.decoded('DTSTART')
        first = start if isinstance(start, datetime.datetime) else \
            datetime.datetime.combine(start, datetime.time())
        if 'RRULE' in e:
            rule = rrule.rrulestr(e['RRULE'].to_ical().decode(), dtstart=first)
            hits = rule.between(datetime.datetime.combine(FIRST, datetime.time()),
                                datetime.datetime.combine(LAST, datetime.time(23, 59)), inc=True)
        else:
            hits = [first]
        for h in hits:
            if FIRST <= h.date() <= LAST:
                out[h.date()].append(str(e['SUMMARY']))
    return out


def khal(ics, work):
    vdir, conf = os.path.join(work, 'khal-cal'), os.path.join(work, 'khal.conf')
    os.makedirs(vdir)
    open(conf, 'w').write(
        '[calendars]\n[[tempra]]\npath = %s\ntype = calendar\n'
        '[locale]\ntimeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\nlongdateformat = %%Y-%%m-%%d\n'
        'datetimeformat = %%Y-%%m-%%d %%H:%%M\nlongdatetimeformat = %%Y-%%m-%%d %%H:%%M\n'
        'local_timezone = UTC\ndefault_timezone = UTC\n[default]\ndefault_calendar = tempra\n'
        % vdir)
    env = dict(os.environ, HOME=work, XDG_DATA_HOME=work, XDG_CONFIG_HOME=work)
    r = subprocess.run(['khal', '-c', conf, 'import', '--batch', '-a', 'tempra', ics],
                       env=env, capture_output=True, text=True)
    assert r.returncode == 0 and not r.stderr.strip(), 'khal import: ' + r.stderr
    r = subprocess.run(['khal', '-c', conf, 'list', '--day-format', '',
                        '--format', '{start-date}|{title}', FIRST.isoformat(),
                        LAST.isoformat()], env=env, capture_output=True, text=True, check=True)
    out = collections.defaultdict(list)
    for line in r.stdout.splitlines():
        if '|' in line:
            d, title = line.split('|', 1)
            out[datetime.date.fromisoformat(d)].append(title)
    return out


def calcurse(ics, work):
    d = os.path.join(work, 'calcurse')
    os.makedirs(d)
    r = subprocess.run(['calcurse', '-D', d, '-i', ics], capture_output=True, text=True)
    assert r.returncode == 0, 'calcurse import: ' + r.stdout + r.stderr
    assert ' 0 skipped' in r.stdout, 'calcurse skipped events: ' + r.stdout
    fmt = '%m\\n'
    r = subprocess.run(['calcurse', '-D', d, '-Q', '--from', FIRST.strftime('%m/%d/%Y'),
                        '--days', str((LAST - FIRST).days + 1), '--format-apt', fmt,
                        '--format-recur-apt', fmt, '--format-event', fmt,
                        '--format-recur-event', fmt], capture_output=True, text=True, check=True)
    out, day = collections.defaultdict(list), None
    for line in r.stdout.splitlines():
        if line[:2].isdigit() and line.endswith(':') and line.count('/') == 2:
            day = datetime.datetime.strptime(line[:-1], '%m/%d/%y').date()
        elif line.strip():
            # calcurse keeps a description as a note, not in the title.
            out[day].append(line.strip())
    return out


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def radicale(ics_bytes, work):
    """PUT the whole calendar, and every event alone, then GET both back."""
    port = free_port()
    base = 'http://127.0.0.1:%d' % port
    server = subprocess.Popen(
        ['radicale', '--server-hosts', '127.0.0.1:%d' % port, '--auth-type', 'none',
         '--storage-filesystem-folder', os.path.join(work, 'radicale'),
         '--logging-level', 'warning'], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        for _ in range(400):
            assert server.poll() is None, 'radicale: ' + server.stderr.read().decode()
            try:
                socket.create_connection(('127.0.0.1', port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.05)
        else:
            raise AssertionError('radicale never listened on port %d' % port)

        def call(method, path, body=None, ctype='text/calendar; charset=utf-8'):
            # Any password does with no authentication; the user owns /tempra/.
            headers = {'Authorization': 'Basic ' + base64.b64encode(b'tempra:x').decode()}
            if body:
                headers['Content-Type'] = ctype
            req = urllib.request.Request(base + path, data=body, method=method, headers=headers)
            try:
                with urllib.request.urlopen(req, timeout=30) as r:
                    return r.status, r.read()
            except urllib.error.HTTPError as e:
                return e.code, e.read()

        status, body = call('PUT', '/tempra/whole/', ics_bytes)
        assert status in (200, 201), 'PUT whole calendar: %d %s' % (status, body[:300])
        whole = call('GET', '/tempra/whole/')[1]
        status, body = call('MKCOL', '/tempra/single/',
                            b'<?xml version="1.0"?><mkcol xmlns="DAV:" '
                            b'xmlns:C="urn:ietf:params:xml:ns:caldav"><set><prop><resourcetype>'
                            b'<collection/><C:calendar/></resourcetype></prop></set></mkcol>',
                            'application/xml')
        assert status in (200, 201), 'MKCOL: %d %s' % (status, body[:300])
        cal = icalendar.Calendar.from_ical(ics_bytes)
        for e in cal.walk('VEVENT'):
            one = icalendar.Calendar()
            for k in ('PRODID', 'VERSION'):
                one.add(k, cal[k])
            one.add_component(e)
            status, body = call('PUT', '/tempra/single/%s.ics' % e['UID'], one.to_ical())
            assert status in (200, 201), 'PUT %s: %d %s' % (e['UID'], status, body[:300])
        single = call('GET', '/tempra/single/')[1]
        return expand(whole), expand(single)
    finally:
        server.terminate()
        server.wait(timeout=30)


def compare(who, got, truth):
    bad = 0
    for day in days():
        if sorted(got.get(day, [])) != truth[day]:
            bad += 1
            if bad <= 10:
                print('%s, %s: %s; the planner: %s' % (who, day, sorted(got.get(day, [])),
                                                       truth[day]))
    total = sum(len(v) for v in truth.values())
    print('%s: %d days, %d occurrences, %d days differ' % (who, len(truth), total, bad))
    return bad


def main():
    work = tempfile.mkdtemp(prefix='tempra-consumers-')
    try:
        folder = os.path.join(work, 'planner')
        os.makedirs(folder)
        write_folder(folder)
        ics = os.path.join(work, 'out.ics')
        r = subprocess.run([exchange, 'export-ics', ics, folder], capture_output=True, text=True)
        assert r.returncode == 0, r.stderr
        # Left out, and named: the records the planner never shows.
        assert r.stderr.count('не выгружено') == 4, r.stderr
        data = open(ics, 'rb').read()
        truth = planner(folder)
        assert sum(map(len, truth.values())) > 300, 'too few occurrences to mean anything'
        bad = compare('python3-icalendar+dateutil', expand(data), truth)
        bad += compare('khal', khal(ics, work), truth)
        bad += compare('calcurse', calcurse(ics, work), truth)
        whole, single = radicale(data, work)
        bad += compare('Radicale, whole calendar', whole, truth)
        bad += compare('Radicale, event by event', single, truth)
        return 1 if bad else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


sys.exit(main())
