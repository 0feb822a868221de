# The files of the planner's help set, in help/. The index names every topic
# file here; a test checks that the two lists agree.
set(TEMPRA_HELP_FILES
    Tempra_121207.lhp
    start.txt
    mainwin.txt
    birthdays.txt
    tasks.txt
    options.txt
    pictures.txt
    editmode.txt
    setupnote.txt
    data.txt
    messages.txt
    questions.txt
    reminders.txt
    sync.txt
)
