"""Edit_Tempra's and Setupnote's windows read through AT-SPI: windows with
their captions, named controls, and the texts a user must read (the
launcher's caption and message, Setupnote's note and question)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks as C  # noqa: E402
import session as S  # noqa: E402


def labels(window):
    return [S.safe(a.get_name, "") for a in S.walk(window) if S.role(a) == "label"]


def launcher(s, opts, problems):
    # A planner path that names nothing keeps the launcher's window up under
    # its message, where a reader has time to read both.
    folder = s.folder("launcher", [], {"Edit_Tempra": opts.launcher})
    missing = os.path.join(folder, "Tempra")
    with open(os.path.join(folder, "Edit_Tempra.Ini"), "w", encoding="cp1251") as ini:
        ini.write(missing + "\r\n")
    p = s.start_program(folder, ["./Edit_Tempra"])
    app = s.app(p.pid)
    message = s.window(app, "Ошибка")
    window = s.window(app, "Edit Tempra")
    problems += C.window_problems(window, "Edit Tempra", [])
    caption = "Вызов программы %s для редактирования" % missing
    if caption not in labels(window):
        problems.append('"Edit Tempra": no label reads "%s"; labels: %s' % (caption,
                                                                           labels(window)))
    problems += C.window_problems(message, "Ошибка", [("push button", "OK")])
    if "Файл не найден" not in labels(message):
        problems.append('"Ошибка": its text "Файл не найден" is not read')
    s.activate("Ошибка")
    s.keys("Return")
    if p.wait(timeout=20) != 0:
        problems.append("Edit_Tempra ended with %d" % p.returncode)


def setupnote(s, opts, problems):
    # The examples hold .Old copies, so the question follows the note.
    folder = s.folder("setupnote", [opts.examples], {"Setupnote": opts.setupnote})
    before = S.folder_bytes(folder)
    heard = s.listen("object:state-changed:showing")
    p = s.start_program(folder, ["./Setupnote"])
    app = s.app(p.pid)
    title = "Предварительная информация"
    note = s.window(app, title)
    problems += C.window_problems(note, title, [("push button", "Ok"), ("text", title)])
    box = S.find(note, role_name="text")
    text = (S.text(box) if box is not None else None) or ""
    if "Прочтите, пожалуйста, следующую информацию." not in text:
        problems.append('"%s": the note is not read: %r' % (title, text[:80]))
    s.activate(title)
    s.wait_focus(note, "Ok")
    # Read to a reader once the window is up, and read-only: typed text
    # changes nothing, Tab leaves the note for the button.
    try:
        s.wait_notification(heard, title + ". Прочтите, пожалуйста, следующую информацию.")
    except S.Failure as e:
        problems.append(str(e))
    if box is not None and not S.has_state(box, S.Atspi.StateType.READ_ONLY) and S.has_state(
            box, S.Atspi.StateType.EDITABLE):
        problems.append('"%s": the note can be edited' % title)
    C.tab_to(s, note, title)
    s.keys("x", "Tab")
    if (S.text(box) or "") != text:
        problems.append('"%s": typing changed the note' % title)
    s.wait_focus(note, "Ok")
    s.keys("Return")
    question = s.window(app, "Confirmation")
    problems += C.window_problems(question, "Confirmation",
                                  [("push button", "Новые"), ("push button", "Старые")])
    if not any(t.startswith("В каталоге установленной программы обнаружены старые файлы")
               for t in labels(question)):
        problems.append('"Confirmation": the question is not read; labels: %s'
                        % labels(question))
    # Keeping the new data by keys ends the program and changes no file.
    s.activate("Confirmation")
    s.wait_focus(question, "Новые")
    s.keys("Return")
    if p.wait(timeout=20) != 0:
        problems.append("Setupnote ended with %d" % p.returncode)
    if S.folder_bytes(folder) != before:
        problems.append("keeping the new data changed the data files")


def test(s):
    opts = S.options()
    problems = []
    launcher(s, opts, problems)
    setupnote(s, opts, problems)
    if problems:
        raise S.Failure("\n  " + "\n  ".join(problems))


if __name__ == "__main__":
    sys.exit(S.run(test))
