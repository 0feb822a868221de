"""What a blind user hears from Orca in the reminders' menus and windows,
keys only: Shift+F10 on a list row and the menu's "Напоминание…", the
window's field and check box by their captions; a due row's "Выполнено" and
"Напомнить завтра"; the main window's menu and "Дополнительно…" with its
check box. The transcript is printed at the end."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks as C  # noqa: E402
import reader as R  # noqa: E402
import session as S  # noqa: E402

TODAY = "2025-01-10 10:00:00"


def expect(reader, keys, phrase, limit=20):
    mark = reader.mark()
    reader.s.keys(*keys)
    return reader.wait_said(phrase, mark, limit)


def test(s):
    opts = S.options()
    missing = R.missing_tools()
    if missing:
        S.skip("not installed: " + ", ".join(missing) + " (scripts/deps installs them)")
    reader = R.Reader(s)
    reader.start()
    folder = s.planner_folder("planner", opts)
    planner = s.start_program(folder, ["./Tempra", "edit"], today=TODAY)
    app = s.app(planner.pid)
    main = s.window(app, "Ежедневник")
    s.activate("Ежедневник")
    start = reader.mark()
    try:
        C.tab_to(s, main, "Список дней рождения")
        s.keys("Return")
        lst = s.window(app, "Список дней рождения")
        s.activate("Список дней рождения")
        C.go_to_cell(s, C.grid(lst), 0, 0)
        expect(reader, ["shift+F10", "Down"], "Напоминание…")
        expect(reader, ["Return"], "Напоминать за (дней)")
        expect(reader, ["Tab"], "Год рождения неизвестен")
        expect(reader, ["Escape"], "Список дней рождения")
        C.tab_to(s, lst, "Закрыть/Отмена")
        expect(reader, ["Return"], "Ежедневник")
        # On a pane's scroll bar the menu is the top row's; Escape leaves it.
        C.tab_to(s, main, "Дни рождения")
        expect(reader, ["shift+F10", "Down"], "Выполнено")
        expect(reader, ["Down"], "Напомнить завтра")
        s.keys("Escape")
        C.tab_to(s, main, "Опции")
        expect(reader, ["shift+F10", "Down"], "Дополнительно…")
        expect(reader, ["Return"], "Учитывать события следующего месяца и года")
        expect(reader, ["Escape"], "Ежедневник")
    finally:
        print("--- what Orca said ---")
        for text in reader.said(start):
            print("  " + text)


if __name__ == "__main__":
    sys.exit(S.run(test))
