# Driven by bench/exchange-crosscheck: the exported calendar, read by
# python's icalendar and recurring_ical_events, against tempra-agenda's rows
# under faketime, day by day over 2023-2026.
import datetime
import os
import subprocess
import sys

import icalendar
import recurring_ical_events

ics, folder, agenda = sys.argv[1:4]
cal = icalendar.Calendar.from_ical(open(ics, 'rb').read())
fake = next(p for p in ('/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1',
                        '/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1')
            if os.path.exists(p))
day, last = datetime.date(2023, 1, 1), datetime.date(2026, 12, 31)
differing = occurrences = 0
while day <= last:
    calendar = sorted(str(e['SUMMARY']) for e in recurring_ical_events.of(cal).at(day))
    env = dict(os.environ, LD_PRELOAD=fake, FAKETIME='@%s 12:00:00' % day,
               FAKETIME_DONT_FAKE_MONOTONIC='1')
    rows = subprocess.run([agenda, folder], env=env, capture_output=True, text=True,
                          check=True).stdout.splitlines()[1:]
    planner, birthdays = [], True
    for line in rows:
        if line.startswith(('До дня рождения', 'Пока ничего')):
            birthdays = True
        elif line.startswith(('До свершения', 'Дел никаких')):
            birthdays = False
        else:
            name = line.split('\t')[0]
            planner.append('День рождения: ' + name if birthdays else name)
    planner.sort()
    occurrences += len(calendar)
    if calendar != planner:
        differing += 1
        print(day, 'calendar:', calendar, 'planner:', planner)
    day += datetime.timedelta(days=1)
print('days 2023-2026: %d, occurrences: %d, days differing: %d'
      % ((last - datetime.date(2023, 1, 1)).days + 1, occurrences, differing))
sys.exit(1 if differing else 0)
