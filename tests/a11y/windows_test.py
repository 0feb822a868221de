"""Every window of the planner, opened by keys alone, read through AT-SPI:
each focusable control has a name and a role a screen reader can announce,
and the controls a user needs there are found by those."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks as C  # noqa: E402
import session as S  # noqa: E402

TODAY = "2025-01-10 10:00:00"

MAIN = [("push button", n) for n in
        ("Выход", "Список дней рождения", "Список дел", "Опции", "Справка")] + [
    ("scroll bar", "Дни рождения"), ("scroll bar", "Дела"),
    ("list", "До дня рождения осталось ..."), ("list", "До свершения дела осталось ...")]
LIST_BUTTONS = [("push button", "Сохранить"), ("push button", "Закрыть/Отмена")]
OK_CANCEL = [("push button", "Ok"), ("push button", "Cancel")]
PICTURE_CHOOSER = [("radio button", n) for n in ("Heart", "Cookie", "Heart+Cookie", "None")] \
    + OK_CANCEL
REPEAT_CHOOSER = [("radio button", n) for n in
                  ("Одиночное событие", "Повторять с интервалом", "Ежемесячно")] + [
    ("text", "Годы")] + OK_CANCEL
OPTIONS = [("text", "Интервал проверки дня рождения"), ("text", "Интервал проверки дел")] + [
    ("check box", n) for n in ("Анимация картинки дней рождения", "Анимация картинки дел",
                               "Отображать картинку дней рождения",
                               "Отображать картинку дел")] + OK_CANCEL
HELP = [("list", "Темы справки"), ("text", "Текст темы"), ("push button", "Закрыть")]

# Birthday list: the picture column; task list: the repetition column.
PICTURE_COL, REPEAT_COL = 4, 6

# window, opened from, how (a control to Tab to, or a grid cell to move to
# with what a reader hears before the row's name, then Return), what a user
# must find there, how it closes (keys, or the control to Tab to and press).
# A row without a window closes the one it was opened from, once its chooser
# is done.
WINDOWS = [
    ("Ежедневник", None, None, MAIN, None),
    ("Список дней рождения", "Ежедневник", "Список дней рождения",
     [("table", "Список дней рождения")] + LIST_BUTTONS, None),
    ("picture chooser", "Список дней рождения", ("cell", 0, PICTURE_COL, "Картинка для: "), PICTURE_CHOOSER,
     "Escape"),
    (None, "Список дней рождения", None, None, ("tab", "Закрыть/Отмена")),
    ("Список дел", "Ежедневник", "Список дел", [("table", "Список дел")] + LIST_BUTTONS, None),
    ("repetition chooser", "Список дел", ("cell", 0, REPEAT_COL, "Повтор для: "), REPEAT_CHOOSER,
     "Escape"),
    (None, "Список дел", None, None, ("tab", "Закрыть/Отмена")),
    ("Опции", "Ежедневник", "Опции", OPTIONS, "Escape"),
    ("Справка", "Ежедневник", "Справка", HELP, ("tab", "Закрыть")),
]
# Captions that are not what a reader hears: the help's is a file name.
CAPTIONS = {"Справка": "Tempra_121207"}


def test(s):
    _, _, app, _ = C.start_planner(s, S.options(), TODAY)
    problems = []
    for title, parent, how, expected, close in WINDOWS:
        caption = CAPTIONS.get(title, title)
        if parent is not None:
            below = s.window(app, parent)
            s.activate(parent)
            if isinstance(how, tuple):
                table = C.grid(below)
                C.go_to_cell(s, table, how[1], how[2])
                # A chooser's caption is the name in that row; a reader
                # hears what it chooses for.
                caption = S.safe(C.cell(table, how[1], 0).get_name, "")
                title = how[3] + caption
                s.keys("Return")
            elif how is not None:
                C.tab_to(s, below, how)
                s.keys("Return")
        if title is None:
            window, title = below, parent
            caption = title
        else:
            window = s.window(app, title)
        if expected is not None:
            problems += C.window_problems(window, title, expected)
            s.activate(caption)
            problems += C.unreached_by_tab(s, window, title, expected)
        if close is not None:
            s.activate(caption)
            if isinstance(close, tuple):
                C.tab_to(s, window, close[1])
                s.keys("Return")
            else:
                s.keys(close)
            s.no_window(app, title)
    if problems:
        raise S.Failure("\n  " + "\n  ".join(problems))


if __name__ == "__main__":
    sys.exit(S.run(test))
