/*
 * Carries out a notification answer. Under the folder's lock, it runs the start-up check with
 * messages sent to a no-op sink, then marks the due rows it reports through SaveReminderChange,
 * which writes records and reminders together. Failures come back as one line of text rather than
 * an exception.
 */
#include "core/noticechoice.h"

#include "core/folderlock.h"
#include "core/listsave.h"
#include "core/safefile.h"
#include "core/startup.h"
#include "lib/dates.h"
#include "lib/messages.h"

std::string ApplyNoticeChoice(const std::filesystem::path& Folder, TNoticeChoice Choice) {
    try {
        pid_t Holder = 0;
        const auto Lock = TFolderLock::TryTake(Folder, Holder);
        // Another process holds the folder, so nothing is read or written.
        if (!Lock)
            return FolderBusyText(Folder);
        // The check of this moment, not of the notification's: the rows are
        // what a start now would show.
        const TMessageSink Before = SetMessageSink([](TMsgDlgType, const std::string&) {});
        TStartUp S = RunStartUp((Folder / "Tempra").string(), {}, TStartMode::Window);
        SetMessageSink(Before);
        if (S.Outcome == TStartOutcome::Fatal || S.Outcome == TStartOutcome::Ended)
            return S.Brief.empty() ? (Folder / "HolyDay.Dat").string() + ": нет файла" : S.Brief;
        std::size_t Due = 0;
        for (const auto* Rows : {&S.Check.BirthdayRows, &S.Check.TaskRows})
            for (const TRow& Row : *Rows)
                Due += !Row.Cells.empty() && !Row.Name().empty();
        // Done marks a single occurrence, so with several due rows it saves nothing and still
        // returns success.
        if (Due == 0 || (Choice == TNoticeChoice::Done && Due != 1))
            return {};
        const TToday& Now = S.Check.Now;
        const int32_t Today = DaysFrom2000(Now.Year, Now.Month, Now.Day);
        const TListSaveResult R =
            SaveReminderChange(S.Data.Records, S.Data.Folder.Files, [&](TReminders& Rem) {
                for (const bool Birthday : {true, false})
                    for (const TRow& Row : Birthday ? S.Check.BirthdayRows : S.Check.TaskRows) {
                        if (Row.Cells.empty() || Row.Name().empty())
                            continue;
                        TReminder& E = EntryToChange(Rem, Birthday, Row.Slot);
                        // Done stores the row's due day. Tomorrow sets the snooze to today's day
                        // count from 2000 plus one.
                        if (Choice == TNoticeChoice::Done)
                            E.DoneDay = Row.DueDay;
                        else
                            E.SnoozeUntil = Today + 1;
                    }
            });
        // NotAllReplaced is not reported, because the files already hold the change.
        if (R.Outcome == TListSaveResult::TOutcome::NotSaved)
            return R.FileName + ": " + R.Reason;
        return {};
    } catch (const EInOutError& E) {
        return E.FileName + ": " + E.Reason;
    }
}
