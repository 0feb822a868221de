"""The due birthdays and tasks of the main window read as a screen reader
reads them: each pane a list named by its heading (or by the caption strip
above it), one list item per shown
row, named by the row's texts joined by ", " in the order shown; the date
line a label. The panes follow a save that changes the rows.

With --panes-pending the pane checks are expected to fail (the panes are not
exposed yet): the test then passes, and fails as XPASS on the day they work,
so that the flag gets dropped."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks as C  # noqa: E402
import session as S  # noqa: E402

# The sample folder on a Friday: one birthday and two monthly tasks due.
TODAY = "2025-01-10 10:00:00"
DATE_LINE = "Сегодня   10.01.2025, Пятница"
# Each pane's heading inside it, the caption strip above it (a name either
# way), and its rows.
PANES = [
    ("До дня рождения осталось ...", "Дни рождения", ["Анна Сергеевна, сердце, 4  дня, Уже 41"]),
    ("До свершения дела осталось ...", "Дела",
     ["Оплатить квартиру, 18  дней, повтор, 28.01.2024, 10:00",
      "Передать показания счётчиков, 21  день, повтор, 31.01.2024, 09:00"]),
]
# Born on 12 January 1990: due in two days once saved.
NEW_PERSON = ("Zed", "12", "1", "1990")


def spoken(text):
    # A reader says runs of blanks as one.
    return " ".join(text.split())


def pane_items(main, heading, caption):
    pane = S.find(main, name=heading, role_name="list") or S.find(
        main, name=caption, role_name="list")
    if pane is None:
        return None
    return [spoken(S.safe(c.get_name, "")) for c in S.children(pane)
            if S.role(c) == "list item" and S.showing(c)]


def pane_problems(main):
    problems = []
    for heading, caption, rows in PANES:
        items = pane_items(main, heading, caption)
        if items is None:
            problems.append('no list named "%s"' % heading)
        elif items != [spoken(r) for r in rows]:
            problems.append('the list "%s" reads %s, not %s' % (heading, items, rows))
    return problems


def add_person(s, app, main):
    lst, _, _ = C.open_at_free_row(s, app, main, "Список дней рождения")
    C.type_row(s, NEW_PERSON)
    C.tab_to(s, lst, "Сохранить")
    s.keys("Return")
    C.tab_to(s, lst, "Закрыть/Отмена")
    s.keys("Return")
    s.no_window(app, "Список дней рождения")


def test(s):
    opts = S.options()
    _, _, app, main = C.start_planner(s, opts, TODAY)
    if S.find(main, name=DATE_LINE, role_name="label") is None:
        raise S.Failure('the main window has no label "%s"' % DATE_LINE)

    panes = pane_problems(main)
    if not panes:
        heard = s.listen("object:state-changed:showing")
        add_person(s, app, main)
        try:
            s.wait_notification(heard, "Дни рождения: 2 записи")
        except S.Failure as e:
            panes.append(str(e))
        heading, caption, _ = PANES[0]
        try:
            s.wait(lambda: any(i.startswith(NEW_PERSON[0] + ", ")
                               for i in pane_items(main, heading, caption) or []) or None,
                   'a list item for "%s" in "%s"' % (NEW_PERSON[0], heading), 20)
        except S.Failure as e:
            panes.append(str(e))

    if opts.panes_pending:
        if not panes:
            raise S.Failure("XPASS: the panes are read now; drop --panes-pending "
                            "in tests/a11y/CMakeLists.txt")
        print("XFAIL (the panes are not exposed yet):\n  " + "\n  ".join(panes))
        return
    if panes:
        raise S.Failure("\n  " + "\n  ".join(panes))


if __name__ == "__main__":
    sys.exit(S.run(test))
