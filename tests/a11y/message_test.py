"""The texts a user must hear in the planner: the date line of the main
window, and the planner's own message dialog, provoked by a list saved with
a bad cell: an alert named as a reader can say its caption, its text once and
in Russian letters (the screen keeps the Latin "p"); after Ok the cell at
fault is current and named on the bus; the refused save writes nothing."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks as C  # noqa: E402
import session as S  # noqa: E402

TODAY = "2025-01-10 10:00:00"
DATE_LINE = "Сегодня   10.01.2025, Пятница"
# The caption shown, the name heard, and the text heard: all Cyrillic.
CAPTION, NAME, MESSAGE = "Error [206]", "Ошибка 206", "Ошибка цифрового символа."


def test(s):
    folder, _, app, main = C.start_planner(s, S.options(), TODAY)
    before = S.folder_bytes(folder)
    problems = []
    if S.find(main, name=DATE_LINE, role_name="label") is None:
        problems.append('the main window has no label "%s"' % DATE_LINE)

    # A name in a free row without its date: the save refuses it.
    lst, table, row = C.open_at_free_row(s, app, main, "Список дней рождения")
    C.type_row(s, ["Zed"])
    C.tab_to(s, lst, "Сохранить")
    heard = s.listen("object:state-changed:showing")
    s.keys("Return")

    message = s.window(app, NAME)
    problems += C.window_problems(message, NAME, [("push button", "Ok")])
    if S.role(message) != "alert":
        problems.append("the message dialog reads as a %s, not as an alert" % S.role(message))
    said = [S.safe(message.get_description, "")] + [
        S.safe(a.get_name, "") for a in S.walk(message) if S.role(a) == "label"]
    if said.count(MESSAGE) != 1 or any("цифpового" in t for t in said):
        problems.append('the message dialog does not read "%s" once: %s' % (MESSAGE, said))
    if not S.has_state(C.focusable(message, "Ok"), S.Atspi.StateType.FOCUSED):
        problems.append("the message dialog's Ok does not have the focus")
    s.activate(CAPTION)
    s.keys("Return")
    s.no_window(app, NAME)
    # Back on the cell at fault (the day of the typed row), which is named.
    s.wait(lambda: S.has_state(C.cell(table, row, 1), S.Atspi.StateType.FOCUSED) or None,
           "the focus on the day cell of row %d" % (row + 1))
    s.wait_notification(heard, "Строка %d, День: пусто" % (row + 1))
    if S.folder_bytes(folder) != before:
        problems.append("the refused save changed the data files")
    if problems:
        raise S.Failure("\n  " + "\n  ".join(problems))


if __name__ == "__main__":
    sys.exit(S.run(test))
