// The reminders file as the planner finds it beside the data files: any
// bytes, whole or in two pieces. The read never throws; what it takes names only slots in use with
// values in range, and what it takes is written and read back unchanged.

#include "core/datafiles.h"
#include "core/reminders.h"
#include "fuzz/fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Records in some slots, so that entries for empty ones are met too.
const TRecords& Records() {
    static const TRecords R = [] {
        TRecords Out;
        for (std::size_t I = 0; I + 1 < SlotCount; I += 3) {
            const auto Month = static_cast<uint16_t>(1 + I % 12);
            const auto Day = static_cast<uint16_t>(1 + I % 28);
            Out.Birthdays[I] = {"Анна " + std::to_string(I), 1990, Month, Day};
            Out.Tasks[I + 1] = {"Дело " + std::to_string(I), 0, 2026, Month, Day, 9, 0};
        }
        return Out;
    }();
    return R;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
    const TRecords& R = Records();
    const TReminders Got = ParseReminders(Bytes, R.Birthdays, R.Tasks, "Reminders.Dat");
    fuzz::Require(Got.Present);
    // Read in pieces as the file set's reader hands them over: the same.
    TReminderReader Pieces(R.Birthdays, R.Tasks);
    const std::size_t Cut = Size == 0 ? 0 : Data[0] % (Size + 1);
    Pieces.Take(Bytes.data(), Cut);
    Pieces.Take(Bytes.data() + Cut, Size - Cut);
    const TReminders Again = Pieces.Finish("Reminders.Dat");
    fuzz::Require(Again.Refused == Got.Refused && Again.Birthdays == Got.Birthdays &&
                  Again.Tasks == Got.Tasks && Again.Notes == Got.Notes);
    if (Got.Refused) {
        fuzz::Require(!Got.Says());
        fuzz::Require(Got.Notes.size() == 1 &&
                      Got.Notes[0].find("Reminders.Dat") != std::string::npos);
        return 0;
    }
    for (std::size_t I = 0; I < SlotCount; ++I) {
        for (const auto& [E, Used] : {std::pair{&Got.Birthdays[I], !R.Birthdays[I].Name.empty()},
                                      std::pair{&Got.Tasks[I], !R.Tasks[I].Name.empty()}}) {
            fuzz::Require(Used || *E == TReminder());
            fuzz::Require(E->Lead >= -1 && E->Lead <= LeadMax);
            fuzz::Require(E->DoneDay >= NoDay && E->DoneDay <= DayNumberMax);
            fuzz::Require(E->SnoozeUntil >= NoDay && E->SnoozeUntil <= DayNumberMax);
            fuzz::Require(Used || E->Id == 0);
        }
        fuzz::Require(!Got.Tasks[I].NoYear);
    }
    const std::string Image = RemindersImage(Got, R.Birthdays, R.Tasks);
    fuzz::Require(Image.size() <= ReminderFileLimit);
    const TReminders Back = ParseReminders(Image, R.Birthdays, R.Tasks, "Reminders.Dat");
    fuzz::Require(!Back.Refused && Back.Notes.empty());
    fuzz::Require(Back.Birthdays == Got.Birthdays && Back.Tasks == Got.Tasks &&
                  Back.NextPeriod == Got.NextPeriod);
    return 0;
}
