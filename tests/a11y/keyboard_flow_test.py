"""A person added by keys alone writes what the same person added with the
mouse writes: open the birthday list, fill a free row, choose the picture
through the chooser, save, close, leave the planner. Both runs start from a
copy of the sample folder; their data files are compared byte for byte."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks as C  # noqa: E402
import session as S  # noqa: E402

TODAY = "2025-01-10 10:00:00"
PERSON = ("Zed Keys", "12", "1", "1990")  # name, day, month, year
PICTURE, STORED = "Heart+Cookie", "Heart+"
# The chooser's caption is the name; a reader hears what it chooses for.
CHOOSER = "Картинка для: " + PERSON[0]
LIST = "Список дней рождения"


def by_keys(s, app, main):
    lst, table, row = C.open_at_free_row(s, app, main, LIST)
    C.type_row(s, PERSON)
    s.keys("Return")  # on the picture cell: the chooser
    chooser = s.window(app, CHOOSER)
    s.activate(PERSON[0])
    # The chooser opens on its first choice, as none is checked yet; the
    # radio buttons are one stop of the Tab order: the arrows move among
    # them, and Space checks one.
    s.wait_focus(chooser, "Heart")
    C.tab_to(s, chooser, PICTURE, key="Right")
    s.keys("space")
    C.tab_to(s, chooser, "Ok")
    s.keys("Return")
    s.no_window(app, CHOOSER)
    s.activate(LIST)
    return lst, table, row, lambda name: (C.tab_to(s, lst, name), s.keys("Return"))


def by_mouse(s, app, main):
    s.click(C.focusable(main, LIST))
    lst = s.window(app, LIST)
    table = C.grid(lst)
    row = C.first_free_row(table)
    for col, value in enumerate(PERSON):
        s.click(C.cell(table, row, col), double=True)
        s.type(value)
    s.click(C.cell(table, row, len(PERSON)))  # commits the year, opens the chooser
    chooser = s.window(app, CHOOSER)
    s.click(C.focusable(chooser, PICTURE))
    s.click(C.focusable(chooser, "Ok"))
    s.no_window(app, CHOOSER)
    return lst, table, row, lambda name: s.click(C.focusable(lst, name))


def add_person(s, opts, name, flow):
    """Runs flow in a planner on a fresh copy of the samples; the folder."""
    folder, planner, app, main = C.start_planner(s, opts, TODAY, name)
    before = S.folder_bytes(folder)
    lst, table, row, press = flow(s, app, main)
    shown = [S.safe(C.cell(table, row, c).get_name, "") for c in range(len(PERSON) + 1)]
    if shown != list(PERSON) + [STORED]:
        raise S.Failure("%s: the row reads %s before the save" % (name, shown))
    press("Сохранить")
    s.wait(lambda: S.folder_bytes(folder)["HolyDay.Dat"] != before["HolyDay.Dat"] or None,
           "%s: the save to write HolyDay.Dat" % name, 20)
    press("Закрыть/Отмена")
    s.no_window(app, LIST)
    if name == "keys":
        s.activate("Ежедневник")
        C.tab_to(s, main, "Выход")
        s.keys("Return")
    else:
        s.click(C.focusable(main, "Выход"))
    if planner.wait(timeout=20) != 0:
        raise S.Failure("%s: the planner ended with %d" % (name, planner.returncode))
    return folder, row


def test(s):
    opts = S.options()
    keys_folder, row = add_person(s, opts, "keys", by_keys)
    mouse_folder, _ = add_person(s, opts, "mouse", by_mouse)
    keys, mouse = S.folder_bytes(keys_folder), S.folder_bytes(mouse_folder)
    differ = [f for f in S.DATA_FILES if keys[f] != mouse[f]]
    if differ:
        raise S.Failure("the keyboard and the mouse wrote different files: %s" % differ)
    # Not merely the same: the person and the picture are stored.
    glyphs = keys["HolyDayGlyph.Dat"].split(b"\r\n")
    if PERSON[0].encode() not in keys["HolyDay.Dat"] or glyphs[row] != STORED.encode():
        raise S.Failure("the new person is not stored whole: picture %r" % glyphs[row])


if __name__ == "__main__":
    sys.exit(S.run(test))
