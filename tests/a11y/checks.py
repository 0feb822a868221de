"""What the tests ask of every window, and the keyboard moves they share."""

import session as S

# Roles a screen reader cannot announce as a control.
NAMELESS_ROLES = {"filler", "unknown", "invalid", "redundant object", "panel"}
WINDOW_ROLES = {"frame", "window", "dialog", "alert"}


def window_problems(window, title, expected):
    """What a screen-reader user would miss in window: a role that is not a
    window's, focusable controls without a name or with a role that says
    nothing, and the controls of expected ((role, name) pairs) not found."""
    problems = []
    if S.role(window) not in WINDOW_ROLES:
        problems.append('"%s" reads as a %s, not as a window' % (title, S.role(window)))
    found = set()
    for acc in S.walk(window):
        if acc is window or not S.showing(acc) or not S.has_state(
                acc, S.Atspi.StateType.FOCUSABLE):
            continue
        name = S.safe(acc.get_name, "").strip()
        found.add((S.role(acc), name))
        if not name:
            problems.append('"%s": a focusable %s without a name' % (title, S.role(acc)))
        if S.role(acc) in NAMELESS_ROLES:
            problems.append('"%s": focusable control "%s" reads as a %s' % (title, name,
                                                                           S.role(acc)))
    for role, name in expected:
        if (role, name) not in found:
            problems.append('"%s": no focusable %s "%s"' % (title, role, name))
    return problems


def start_planner(s, opts, today, name="planner"):
    """The planner in edit mode on a copy of the samples, its main window
    given the keyboard: (folder, process, application, main window)."""
    folder = s.planner_folder(name, opts)
    planner = s.start_program(folder, ["./Tempra", "edit"], today=today)
    app = s.app(planner.pid)
    main = s.window(app, "Ежедневник")
    s.activate("Ежедневник")
    s.wait_focus(main, "Выход")
    return folder, planner, app, main


def open_at_free_row(s, app, main, title):
    """Opens the list called title by keys, on its first free row's first
    cell: (list window, its table, the row)."""
    s.activate("Ежедневник")
    tab_to(s, main, title)
    s.keys("Return")
    lst = s.window(app, title)
    s.activate(title)
    table = grid(lst)
    row = first_free_row(table)
    go_to_cell(s, table, row, 0)
    return lst, table, row


def type_row(s, values):
    """Types values into the current cell and those right of it."""
    for value in values:
        s.type(value)
        s.keys("Return", "Right")


def unreached_by_tab(s, window, title, expected):
    """The expected controls that Tab never reaches in window (radio buttons
    are one stop, reached by the arrows; a disabled control is no stop)."""
    targets = {}
    for role, name in expected:
        acc = focusable(window, name) if role != "radio button" else None
        if acc is not None and S.has_state(acc, S.Atspi.StateType.ENABLED):
            targets[name] = acc
    reached = set()
    for _ in range(2 * len(expected) + 2):
        reached |= {n for n, a in targets.items() if S.has_state(a, S.Atspi.StateType.FOCUSED)}
        if reached == set(targets):
            break
        s.keys("Tab")
    return ['"%s": Tab never reaches "%s"' % (title, n) for n in targets if n not in reached]


def tab_to(s, window, name, key="Tab", limit=16):
    """Presses Tab (or key) until the control called name has the focus."""
    target = s.wait(lambda: focusable(window, name), 'a focusable control "%s"' % name, 10)
    for _ in range(limit):
        if S.has_state(target, S.Atspi.StateType.FOCUSED):
            return target
        s.keys(key)
    raise S.Failure('%s never reached "%s"' % (key, name))


def focusable(window, name):
    for acc in S.walk(window):
        if (acc is not window and S.safe(acc.get_name, "") == name and S.showing(acc)
                and S.has_state(acc, S.Atspi.StateType.FOCUSABLE)):
            return acc
    return None


def grid(window):
    table = S.find(window, role_name="table")
    if table is None:
        raise S.Failure('"%s" has no table' % S.safe(window.get_name, ""))
    return table


def cell(table, row, col):
    return S.Atspi.Table.get_accessible_at(table, row, col)


def go_to_cell(s, table, row, col):
    """Moves the grid's current cell with the arrow keys (the table holds the
    data rows from 0 and the columns after the row numbers from 0)."""
    for _ in range(8):
        if S.has_state(table, S.Atspi.StateType.FOCUSED):
            break
        s.keys("Tab")
    s.keys("ctrl+Home", *(["Down"] * row), *(["Right"] * col))
    s.wait(lambda: S.has_state(cell(table, row, col), S.Atspi.StateType.FOCUSED) or None,
           "the cell of row %d, column %d to be current" % (row, col), 10)


def first_free_row(table):
    for row in range(S.Atspi.Table.get_n_rows(table)):
        if not S.safe(cell(table, row, 0).get_name, ""):
            return row
    raise S.Failure("the list has no free row")
