# Year-less birthdays and own lead times, from the phone's contacts to the
# calendar programs: tempra-exchange imports Apple's, Google's and vCard
# 4.0's year-less forms without --year, then exports; khal, calcurse,
# python3-icalendar and a Radicale server on 127.0.0.1 must show each such
# birthday on its day in every year and name no year for it, and keep the
# alarm of every event whose record has its own lead time (none elsewhere).
# Usage: reminders_consumers.py TEMPRA-EXCHANGE TEMPRA-AGENDA
import datetime
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import icalendar

exchange, agenda = sys.argv[1:3]

CARDS = (
    # Apple (iPhone, macOS, iCloud): a stand-in year and the marker naming it.
    'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Оля Apple\r\n'
    'BDAY;X-APPLE-OMIT-YEAR=1604:1604-05-12\r\nEND:VCARD\r\n'
    # Google Contacts' export.
    'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Игорь Google\r\nBDAY:--07-21\r\nEND:VCARD\r\n'
    # vCard 4.0: the reduced date, also as an explicit date value with a time.
    'BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Вера vCard4\r\nBDAY:--0903\r\nEND:VCARD\r\n'
    'BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Пётр vCard4\r\n'
    'BDAY;VALUE=date-and-or-time:--1130T0800\r\nEND:VCARD\r\n'
    # With a year: stays as before.
    'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Анна с годом\r\nBDAY:1985-03-15\r\nEND:VCARD\r\n'
)
YEARLESS = {'Оля Apple': (5, 12), 'Игорь Google': (7, 21), 'Вера vCard4': (9, 3),
            'Пётр vCard4': (11, 30)}
LEADS = {'Вера vCard4': 3, 'Анна с годом': 10}
FIRST, LAST = 2024, 2029


def record_print(name, tail):
    """The fingerprint Reminders.Dat keeps of a record (core/reminders.cpp)."""
    h, mask = 14695981039346656037, 0xFFFFFFFFFFFFFFFF
    words = [int.from_bytes(name[i:i + 8].ljust(8, b'\0'), 'little')
             for i in range(0, len(name), 8)] + [tail]
    for w in words:
        h = ((h ^ w) * 1099511628211) & mask
        h ^= h >> 32
    return '%016x' % h


def add_leads(folder):
    """Own lead times for two of the imported people, as the window's
    "Напоминание" saves them: their lines in Reminders.Dat."""
    holy = open(os.path.join(folder, 'HolyDay.Dat'), 'rb').read()
    path = os.path.join(folder, 'Reminders.Dat')
    lines = open(path, encoding='utf-8').read().splitlines()
    assert lines[0] == 'TEMPRA-REMINDERS 1' and lines[-1] == 'END', lines
    entries = {}
    for line in lines[1:-1]:
        f = line.split(' ')
        entries[int(f[1])] = f
    for slot in range(500):
        rec = holy[slot * 134:(slot + 1) * 134]
        name = rec[1:1 + rec[0]].decode()
        if name in LEADS:
            year, month, day = struct.unpack('<HHH', rec[128:134])
            print_ = record_print(rec[1:1 + rec[0]], year | month << 16 | day << 32)
            f = entries.get(slot) or ['B', str(slot), '%016x' % (0xabc0 + slot), print_,
                                      '-1', '0', '-1', '-1']
            f[4] = str(LEADS[name])
            entries[slot] = f
    with open(path, 'w', encoding='utf-8', newline='\n') as out:
        out.write('TEMPRA-REMINDERS 1\n')
        for slot in sorted(entries):
            out.write(' '.join(entries[slot]) + '\n')
        out.write('END\n')


def no_year_named(text, who):
    for name in YEARLESS:
        for line in text.splitlines():
            if name in line and re.search(r'\b(1[0-9]{3}|2[0-9]{3})\b', line):
                raise AssertionError('%s names a year for %s: %s' % (who, name, line))


def occurrences(cal):
    """Birthday days of the year-less people, by python3-icalendar."""
    from dateutil import rrule
    out = {}
    for e in cal.walk('VEVENT'):
        summary = str(e['SUMMARY'])
        start = e.decoded('DTSTART')
        first = datetime.datetime.combine(start, datetime.time())
        rule = rrule.rrulestr(e['RRULE'].to_ical().decode(), dtstart=first)
        hits = rule.between(datetime.datetime(FIRST, 1, 1), datetime.datetime(LAST, 12, 31),
                            inc=True)
        out.setdefault(summary, []).extend(h.date() for h in hits)
    return out


def expected_days():
    return {'День рождения: ' + n: [datetime.date(y, m, d) for y in range(FIRST, LAST + 1)]
            for n, (m, d) in YEARLESS.items()}


def alarms(cal):
    out = {}
    for e in cal.walk('VEVENT'):
        out[str(e['SUMMARY'])] = [str(a.decoded('TRIGGER')) for a in e.walk('VALARM')]
    return out


def expected_alarms():
    want = {'День рождения: ' + n: [] for n in list(YEARLESS) + ['Анна с годом']}
    for n, days in LEADS.items():
        want['День рождения: ' + n] = [str(-datetime.timedelta(days=days))]
    return want


def check_calendar(who, data):
    cal = icalendar.Calendar.from_ical(data)
    got = occurrences(cal)
    for summary, days in expected_days().items():
        assert sorted(got.get(summary, [])) == days, '%s: %s on %s' % (who, summary,
                                                                      got.get(summary))
    for e in cal.walk('VEVENT'):
        no_year_named(str(e['SUMMARY']) + '\n' + str(e.get('DESCRIPTION', '')), who)
    assert alarms(cal) == expected_alarms(), '%s alarms: %s' % (who, alarms(cal))
    print('%s: year-less days and alarms kept' % who)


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
                        '--format', '{start-date}|{title}|{description}',
                        '%d-01-01' % FIRST, '%d-12-31' % LAST],
                       env=env, capture_output=True, text=True, check=True)
    shown, texts = {}, []
    for line in r.stdout.splitlines():
        if '|' in line:
            d, title, description = line.split('|', 2)
            shown.setdefault(title, []).append(datetime.date.fromisoformat(d))
            texts.append(title + ' ' + description)
    for summary, days in expected_days().items():
        assert sorted(shown.get(summary, [])) == days, 'khal: %s on %s' % (summary,
                                                                           shown.get(summary))
    no_year_named('\n'.join(texts), 'khal')
    # What khal keeps is its own copy of each event: the alarms must be in it.
    kept = b''.join(open(os.path.join(vdir, f), 'rb').read() for f in os.listdir(vdir))
    check_calendar('khal (its stored events)', b'BEGIN:VCALENDAR\r\nVERSION:2.0\r\n' +
                   re.sub(rb'BEGIN:VCALENDAR\r?\n|END:VCALENDAR\r?\n|VERSION:2.0\r?\n|'
                          rb'PRODID:[^\r\n]*\r?\n', b'', kept) + b'END:VCALENDAR\r\n')
    print('khal: year-less days shown, no year named')


def calcurse(ics, work):
    d = os.path.join(work, 'calcurse')
    os.makedirs(d)
    r = subprocess.run(['calcurse', '-D', d, '-i', ics], capture_output=True, text=True)
    assert r.returncode == 0 and ' 0 skipped' in r.stdout, 'calcurse import: ' + r.stdout
    r = subprocess.run(['calcurse', '-D', d, '-Q', '--from', '01/01/%d' % FIRST,
                        '--days', str((datetime.date(LAST, 12, 31) -
                                       datetime.date(FIRST, 1, 1)).days + 1),
                        '--format-recur-event', '%m\\n', '--format-event', '%m\\n'],
                       capture_output=True, text=True, check=True)
    shown, day = {}, None
    for line in r.stdout.splitlines():
        if line[:2].isdigit() and line.endswith(':') and line.count('/') == 2:
            day = datetime.datetime.strptime(line[:-1], '%m/%d/%y').date()
        elif line.strip():
            shown.setdefault(line.strip(), []).append(day)
    for summary, days in expected_days().items():
        assert sorted(shown.get(summary, [])) == days, 'calcurse: %s on %s' % (
            summary, shown.get(summary))
    no_year_named(r.stdout, 'calcurse')
    print('calcurse: year-less days shown, no year named')


def radicale(data, work):
    """PUT the whole calendar, and every event alone, then GET both back."""
    import base64
    import socket
    import time
    import urllib.error
    import urllib.request
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        port = s.getsockname()[1]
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
            raise AssertionError('radicale never listened')

        def call(method, path, body=None, ctype='text/calendar; charset=utf-8'):
            headers = {'Authorization': 'Basic ' + base64.b64encode(b'tempra:x').decode()}
            if body:
                headers['Content-Type'] = ctype
            req = urllib.request.Request('http://127.0.0.1:%d%s' % (port, path), data=body,
                                         method=method, headers=headers)
            try:
                with urllib.request.urlopen(req, timeout=30) as r:
                    return r.status, r.read()
            except urllib.error.HTTPError as e:
                return e.code, e.read()

        status, body = call('PUT', '/tempra/whole/', data)
        assert status in (200, 201), 'PUT: %d %s' % (status, body[:300])
        whole = call('GET', '/tempra/whole/')[1]
        status, body = call('MKCOL', '/tempra/single/',
                            b'<?xml version="1.0"?><mkcol xmlns="DAV:" '
                            b'xmlns:C="urn:ietf:params:xml:ns:caldav"><set><prop><resourcetype>'
                            b'<collection/><C:calendar/></resourcetype></prop></set></mkcol>',
                            'application/xml')
        assert status in (200, 201), 'MKCOL: %d %s' % (status, body[:300])
        cal = icalendar.Calendar.from_ical(data)
        for e in cal.walk('VEVENT'):
            one = icalendar.Calendar()
            for k in ('PRODID', 'VERSION'):
                one.add(k, cal[k])
            one.add_component(e)
            status, body = call('PUT', '/tempra/single/%s.ics' % e['UID'], one.to_ical())
            assert status in (200, 201), 'PUT %s: %d' % (e['UID'], status)
        return whole, call('GET', '/tempra/single/')[1]
    finally:
        server.terminate()
        server.wait(timeout=30)


def main():
    work = tempfile.mkdtemp(prefix='tempra-reminders-')
    try:
        folder = os.path.join(work, 'planner')
        os.makedirs(folder)
        # The files of a planner's first start: every slot empty.
        for name, size in (('HolyDay', 134), ('Job', 264)):
            open(os.path.join(folder, name + '.Dat'), 'wb').write(bytes(500 * size))
        open(os.path.join(folder, 'JobRep.Dat'), 'wb').write(b'\0\1' * 500)
        open(os.path.join(folder, 'HolyDayGlyph.Dat'), 'wb').write(b'None\r\n' * 500)
        vcf = os.path.join(work, 'contacts.vcf')
        open(vcf, 'w', encoding='utf-8', newline='').write(CARDS)
        r = subprocess.run([exchange, 'import-vcard', vcf, folder], capture_output=True,
                           text=True)
        assert r.returncode == 0, r.stdout + r.stderr
        for name, (m, d) in YEARLESS.items():
            line = 'добавлено: %s, %02d.%02d, год неизвестен' % (name, d, m)
            assert line in r.stdout, r.stdout
        assert 'Добавлено: 5.' in r.stdout, r.stdout
        # The agenda shows them without any age.
        fake = next(p for p in ('/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1',
                                '/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1')
                    if os.path.exists(p))
        env = dict(os.environ, LD_PRELOAD=fake, FAKETIME='@2026-07-10 12:00:00',
                   FAKETIME_DONT_FAKE_MONOTONIC='1')
        rows = subprocess.run([agenda, folder], env=env, capture_output=True, text=True,
                              check=True).stdout
        assert 'Игорь Google\t11  дней\n' in rows, rows
        add_leads(folder)
        ics = os.path.join(work, 'out.ics')
        r = subprocess.run([exchange, 'export-ics', ics, folder], capture_output=True, text=True)
        assert r.returncode == 0, r.stderr
        data = open(ics, 'rb').read()
        check_calendar('python3-icalendar', data)
        khal(ics, work)
        calcurse(ics, work)
        whole, single = radicale(data, work)
        check_calendar('Radicale, whole calendar', whole)
        check_calendar('Radicale, event by event', single)
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


sys.exit(main())
