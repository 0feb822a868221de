# python3-vobject as a second reader of the vCard fixtures: every card it
# reads with a whole birthday must be what tempra-exchange's dry run would
# add, and nothing else; the same for UTF-16 (both byte orders) and UTF-8
# with a byte-order mark made from each fixture.
# Usage: import_vobject.py TEMPRA-EXCHANGE FIXTURE-FOLDER
import os
import re
import shutil
import subprocess
import sys
import tempfile

import vobject

exchange, fixtures = sys.argv[1:3]
YEAR = 2000  # given with --year for the birthdays without one


def expected(raw):
    """(name, DD.MM.YYYY) of each card vobject reads with a whole birthday."""
    if raw[:2] in (b'\xff\xfe', b'\xfe\xff'):
        text = raw.decode('utf-16')
    else:
        raw = raw.removeprefix(b'\xef\xbb\xbf')
        try:
            text = raw.decode('utf-8')
        except UnicodeDecodeError:
            text = raw.decode('latin-1')  # the Western exports' own bytes
    # vobject knows only the long spelling of quoted-printable.
    text = text.replace('ENCODING=QP:', 'ENCODING=QUOTED-PRINTABLE:')
    out = []
    for card in vobject.readComponents(text, allowQP=True):
        if 'bday' not in card.contents:
            continue
        bday = card.contents['bday'][0]
        name = card.fn.value.strip() if 'fn' in card.contents else ''
        m = re.fullmatch(r'(\d{4}|--)-?(\d\d)-?(\d\d)(T.*)?', bday.value.strip())
        if not m or not name:
            continue
        year = m.group(1)
        if year == '--' or bday.params.get('X-APPLE-OMIT-YEAR', [None])[0] == year:
            year = str(YEAR)
        out.append('%s, %s.%s.%s' % (name, m.group(3), m.group(2), year))
    return sorted(out)


def dry_run(path, folder):
    r = subprocess.run([exchange, 'import-vcard', '--dry-run', '--year', str(YEAR), path, folder],
                       capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    return sorted(line[len('будет добавлено: '):] for line in r.stdout.splitlines()
                  if line.startswith('будет добавлено: '))


def main():
    work = tempfile.mkdtemp(prefix='tempra-vobject-')
    try:
        folder = os.path.join(work, 'planner')
        os.makedirs(folder)
        for name, size in (('HolyDay', 134 * 500), ('Job', 264 * 500)):
            open(os.path.join(folder, name + '.Dat'), 'wb').write(b'\0' * size)
        open(os.path.join(folder, 'JobRep.Dat'), 'wb').write(b'\0\1' * 500)
        open(os.path.join(folder, 'HolyDayGlyph.Dat'), 'wb').write(b'None\r\n' * 500)
        bad = cards = 0
        for fixture in sorted(os.listdir(fixtures)):
            raw = open(os.path.join(fixtures, fixture), 'rb').read()
            variants = {fixture: raw}
            try:
                text = raw.decode('utf-8')
                variants[fixture + ' as UTF-16LE'] = b'\xff\xfe' + text.encode('utf-16-le')
                variants[fixture + ' as UTF-16BE'] = b'\xfe\xff' + text.encode('utf-16-be')
                variants[fixture + ' with a UTF-8 mark'] = b'\xef\xbb\xbf' + raw
            except UnicodeDecodeError:
                pass  # a Western file: its bytes are not UTF-8 text
            for what, data in variants.items():
                path = os.path.join(work, 'contacts.vcf')
                open(path, 'wb').write(data)
                want, got = expected(data), dry_run(path, folder)
                cards += len(want)
                if want != got:
                    bad += 1
                    print('%s: vobject %s; tempra-exchange %s' % (what, want, got))
        assert cards >= 10, 'too few cards to mean anything'
        print('fixtures read alike: %d cards, %d files differ' % (cards, bad))
        return 1 if bad else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


sys.exit(main())
