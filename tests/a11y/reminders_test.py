"""The reminders' menus and windows by keys alone, read through AT-SPI: the
menu of a list row (Shift+F10) has "Напоминание…", which opens "Напоминание"
with its named field and check box; the menu of the main window (Shift+F10 on
a button) has "Дополнительно…", which opens "Дополнительно". A choice made
there is saved in Reminders.Dat."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks as C  # noqa: E402
import session as S  # noqa: E402

TODAY = "2025-01-10 10:00:00"
OK_CANCEL = [("push button", "Ok"), ("push button", "Cancel")]
REMINDER = [("text", "Напоминать за (дней)"), ("check box", "Год рождения неизвестен")] + OK_CANCEL
MORE = [("check box", "Учитывать события следующего месяца и года")] + OK_CANCEL


class Focus:
    """What gets the focus, as a screen reader hears it: a popup menu is no
    child of the application over AT-SPI, its items are told by focus
    events."""

    def __init__(self):
        self.seen = []
        self.listener = S.Atspi.EventListener.new(self.event)
        self.listener.register("object:state-changed:focused")

    def event(self, e):
        if e.detail1:
            self.seen.append((S.role(e.source), S.safe(e.source.get_name, "")))

    def wait_for(self, s, role, name):
        s.wait(lambda: (role, name) in self.seen or None, 'the focus on %s "%s"' % (role, name), 15)
        self.seen.clear()


def test(s):
    folder, _, app, main = C.start_planner(s, S.options(), TODAY)
    focus = Focus()
    problems = []
    # The birthday list, its first row's name cell, Shift+F10.
    C.tab_to(s, main, "Список дней рождения")
    s.keys("Return")
    lst = s.window(app, "Список дней рождения")
    s.activate("Список дней рождения")
    table = C.grid(lst)
    C.go_to_cell(s, table, 0, 0)
    s.keys("shift+F10", "Down")
    focus.wait_for(s, "menu item", "Напоминание…")
    s.keys("Return")
    window = s.window(app, "Напоминание")
    problems += C.window_problems(window, "Напоминание", REMINDER)
    s.activate("Напоминание")
    problems += C.unreached_by_tab(s, window, "Напоминание", REMINDER)
    # A lead of 5 days, typed into the focused field, and Return.
    C.tab_to(s, window, "Напоминать за (дней)")
    s.type("5")
    s.keys("Return")
    s.no_window(app, "Напоминание")
    path = os.path.join(folder, "Reminders.Dat")
    s.wait(lambda: os.path.exists(path) or None, "Reminders.Dat", 15)
    with open(path) as f:
        if not any(l.startswith("B ") and l.split()[4] == "5" for l in f.read().splitlines()):
            problems.append("the lead of 5 days was not saved")
    s.activate("Список дней рождения")
    C.tab_to(s, lst, "Закрыть/Отмена")
    s.keys("Return")
    s.no_window(app, "Список дней рождения")

    # The main window's own menu from a focused button.
    s.activate("Ежедневник")
    C.tab_to(s, main, "Опции")
    s.keys("shift+F10", "Down")
    focus.wait_for(s, "menu item", "Дополнительно…")
    s.keys("Return")
    window = s.window(app, "Дополнительно")
    problems += C.window_problems(window, "Дополнительно", MORE)
    s.activate("Дополнительно")
    problems += C.unreached_by_tab(s, window, "Дополнительно", MORE)
    s.keys("Escape")
    s.no_window(app, "Дополнительно")
    if problems:
        raise S.Failure("\n  " + "\n  ".join(problems))


if __name__ == "__main__":
    sys.exit(S.run(test))
