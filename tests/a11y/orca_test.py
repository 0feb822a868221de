"""What a blind user hears from Orca itself, keys only: the planner opens on a
due day and Orca says the date and how many birthdays and tasks are due; the
panes are lists whose rows are read as drawn, pictures and repeat mark as
words; a person added through the picture chooser and saved is heard as the
new count; a save refused with message 206 is read as an alert, in Russian
letters, and the cell at fault is named; the repetition chooser starts on
the row's own repetition; the options open on their first
field and an Ok that hides the birthdays is heard; a help topic is read by
line, word and character; Setupnote's note is read when its window opens.
Orca runs in the test's private session with openbox under Xvfb; what it
speaks is taken from its debug output as it speaks. The transcript is
printed at the end."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks as C  # noqa: E402
import reader as R  # noqa: E402
import session as S  # noqa: E402

# The sample folder on a Friday: one birthday and two monthly tasks due.
TODAY = "2025-01-10 10:00:00"
ARRIVAL = "Сегодня 10.01.2025, Пятница. Дни рождения: 1 запись. Дела: 2 записи."
BIRTHDAY = "Анна Сергеевна, сердце, 4 дня, Уже 41"
TASKS = ["Оплатить квартиру, 18 дней, повтор, 28.01.2024, 10:00",
         "Передать показания счётчиков, 21 день, повтор, 31.01.2024, 09:00"]
LIST = "Список дней рождения"
# Born on 12 January 1990: due in two days once saved, with the cookie.
PERSON = ("Zed", "12", "1", "1990")
# A name without its date: the save refuses it.
BAD = "Yan"
# Orca's echo of the keys pressed, beside what they do.
KEY_ECHOES = ("left control", "right control", "left shift", "right shift", "left alt")
ALERT_TEXT = "Ошибка цифрового символа."  # Cyrillic letters only
LATIN_P = "цифpового"


def expect(reader, key_presses, phrase, limit=20):
    """Presses the keys and waits for Orca to say phrase."""
    mark = reader.mark()
    if key_presses:
        reader.s.keys(*key_presses)
    return reader.wait_said(phrase, mark, limit)


def walk_panes(s, reader):
    expect(reader, ["Tab"], BIRTHDAY)
    expect(reader, ["Tab", "Tab"], TASKS[0])
    expect(reader, ["Down"], TASKS[1])
    expect(reader, ["Home"], TASKS[0])
    expect(reader, ["End"], TASKS[1])


def add_person(s, reader, app, main):
    lst, table, row = C.open_at_free_row(s, app, main, LIST)
    C.type_row(s, PERSON)
    # On the picture cell, Return opens the chooser at once.
    expect(reader, ["Return"], "Картинка для: " + PERSON[0])
    chooser = s.window(app, "Картинка для: " + PERSON[0])
    s.wait_focus(chooser, "Heart")
    expect(reader, ["Right"], "Cookie")
    s.keys("space")
    C.tab_to(s, chooser, "Ok")
    expect(reader, ["Return"], "Строка %d, Карт.: Cookie" % (row + 1))
    s.no_window(app, "Картинка для: " + PERSON[0])
    C.tab_to(s, lst, "Сохранить")
    expect(reader, ["Return"], "Дни рождения: 2 записи")
    return lst, table


def refused_save(s, reader, app, lst, table):
    row = C.first_free_row(table)
    C.go_to_cell(s, table, row, 0)
    C.type_row(s, [BAD])
    C.tab_to(s, lst, "Сохранить")
    mark = reader.mark()
    s.keys("Return")
    at = reader.wait_said("Ошибка 206", mark)
    reader.wait_said(ALERT_TEXT, mark)
    said = reader.said(mark)
    problems = []
    if any(LATIN_P in t for t in said):
        problems.append("the message is spoken with a Latin p: %s" % said)
    if sum(t.count(ALERT_TEXT) for t in said) != 1:
        problems.append("the message's text is not spoken once: %s" % said)
    if not any(t.startswith("alert") for t in said[at - mark:]):
        problems.append("the message is not announced as an alert: %s" % said)
    # Ok: back on the cell at fault, named.
    expect(reader, ["Return"], "Строка %d, День: пусто" % (row + 1))
    expect(reader, ["Escape"], "Ежедневник")
    s.no_window(app, LIST)
    return problems


def repeat_chooser(s, reader, app, main):
    """The repetition chooser says what it chooses for and starts on the
    row's own repetition; after Cancel the cell's value is heard."""
    s.activate("Ежедневник")
    C.tab_to(s, main, "Список дел")
    s.keys("Return")
    lst = s.window(app, "Список дел")
    s.activate("Список дел")
    table = C.grid(lst)
    C.go_to_cell(s, table, 0, 6)
    name = S.safe(C.cell(table, 0, 0).get_name, "")
    rep = S.safe(C.cell(table, 0, 6).get_name, "").strip()
    period = S.safe(C.cell(table, 0, 7).get_name, "").strip()
    checked = ("Одиночное событие" if rep != "Да" else
               "Ежемесячно" if period == "M" else "Повторять с интервалом")
    mark = reader.mark()
    s.keys("Return")
    reader.wait_said("Повтор для: " + name, mark)
    reader.wait_said(checked, mark)
    expect(reader, ["Escape"], "Строка 1, Повтор: %s" % rep)
    expect(reader, ["Escape"], "Ежедневник")
    s.no_window(app, "Список дел")


def options_ok(s, reader, app, main):
    """The options open on their first field; an interval of 0 days hides
    every birthday, which Ok makes heard."""
    C.tab_to(s, main, "Опции")
    expect(reader, ["Return"], "Интервал проверки дня рождения")
    dialog = s.window(app, "Опции")
    s.keys("ctrl+a")
    s.type("0")
    C.tab_to(s, dialog, "Ok")
    expect(reader, ["Return"], "Дни рождения: 0 записей")
    s.no_window(app, "Опции")


def read_help(s, reader, app, main, topic):
    C.tab_to(s, main, "Справка")
    expect(reader, ["Return"], "Справка")
    helpw = s.window(app, "Справка")
    text = C.focusable(helpw, "Текст темы")
    if not S.has_state(text, S.Atspi.StateType.FOCUSED):
        C.tab_to(s, helpw, "Текст темы")
    reader.settle()
    # Each Down says the next line of the topic, a piece of its text, in
    # order; an empty line is said "blank".
    whole = R.words(topic)
    lines, at = [], 0
    for _ in range(10):
        if len(lines) == 3:
            break
        line = said_after(reader, "Down")
        if line == "blank":
            continue
        found = whole.find(line.rstrip("."), at)
        if found < 0:
            raise S.Failure('the help read "%s", not the next line of its topic after "%s"'
                            % (line, whole[at:at + 60]))
        lines.append(line)
        at = found + 1
    if len(lines) < 3:
        raise S.Failure("Down read only %s of the help topic" % lines)
    # By word and by character too: the caret moves, the reader follows.
    # (Over a line's end the caret passes no word, and nothing is said.)
    for _ in range(3):
        word = said_after(reader, "ctrl+Right", allow_silence=True)
        if word:
            break
    if not word or word.rstrip(".") not in whole:
        raise S.Failure('ctrl+Right in the help said "%s", not a word of the topic' % word)
    char = said_after(reader, "Right")
    if len(char.rstrip(".")) != 1 and char not in ("space", "blank"):
        raise S.Failure('Right in the help said "%s", not a character' % char)
    lines += [word, char]
    expect(reader, ["Escape"], "Ежедневник")
    return lines


def said_after(reader, key, allow_silence=False):
    """What Orca says last for one key, its echo of the key left out."""
    mark = reader.mark()
    reader.s.keys(key)
    reader.settle(0.8)
    said = [t for t in reader.said(mark) if t.lower() not in KEY_ECHOES + (key.lower(),)]
    if not said:
        if allow_silence:
            return ""
        raise S.Failure("%s said nothing" % key)
    return said[-1]


def setupnote_note(s, reader, opts):
    """Setupnote's note is read when its window opens; Tab reaches it as a
    read-only text and leaves it again."""
    folder = s.folder("setupnote", [], {"Setupnote": opts.setupnote})
    mark = reader.mark()
    p = s.start_program(folder, ["./Setupnote"])
    app = s.app(p.pid)
    title = "Предварительная информация"
    s.window(app, title)
    s.activate(title)
    reader.wait_said(title + ". Прочтите, пожалуйста, следующую информацию. Особенности "
                     "установки.", mark, 30)
    expect(reader, ["Tab"], "read only")
    expect(reader, ["Tab"], "Ok")
    # No old copies here: Ok ends the program.
    s.keys("Return")
    if p.wait(timeout=20) != 0:
        raise S.Failure("Setupnote ended with %d" % p.returncode)


def test(s):
    opts = S.options()
    missing = R.missing_tools()
    if missing:
        S.skip("not installed: " + ", ".join(missing) + " (scripts/deps installs them)")
    reader = R.Reader(s)
    reader.start()
    folder = s.planner_folder("planner", opts)
    # Not in edit mode: the window opens because something is due.
    planner = s.start_program(folder, ["./Tempra"], today=TODAY)
    app = s.app(planner.pid)
    main = s.window(app, "Ежедневник")
    s.activate("Ежедневник")
    problems = []
    start = 0
    try:
        reader.wait_said(ARRIVAL, start, 30)
        walk_panes(s, reader)
        lst, table = add_person(s, reader, app, main)
        problems += refused_save(s, reader, app, lst, table)
        repeat_chooser(s, reader, app, main)
        options_ok(s, reader, app, main)
        with open(os.path.join(folder, "help", "start.txt"), encoding="utf-8") as f:
            lines = read_help(s, reader, app, main, f.read())
        print("help lines read: %s" % lines)
        setupnote_note(s, reader, opts)
    finally:
        print("--- what Orca said ---")
        for text in reader.said(start):
            print("  " + text)
    if problems:
        raise S.Failure("\n  " + "\n  ".join(problems))


if __name__ == "__main__":
    sys.exit(S.run(test))
