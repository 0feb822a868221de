// silent-data FOLDER YYYY-MM-DD [DUE [reminders]]: a planner folder for
// bench/silent-start. With "reminders" every record also has an entry in
// "Reminders.Dat" (an own lead time of 30 days, every third birthday without
// a year, a done occurrence) and the look into the next year is on, none of
// which makes anything due: the silent start with the file read and used.
// Writes the eight data files and the settings file with the planner's own
// SaveFiles and SaveIni: 500 birthdays and 500 tasks, none of them due on the
// given day, plus "events.rem", the same events for remind. With DUE, the
// first DUE/2 birthdays and DUE/2 tasks fall due within the next 30 days
// instead, for the window's first paint with rows to draw.
//
// Every event lies 40 to 339 days after the given day: the planner does not
// show it (a birthday or yearly task whose day has passed this year waits
// for the next year; a dated task lies beyond the 30-day look-ahead), and
// remind, which looks at the next occurrence, does not warn of it either.
// Monthly tasks are left out: the two programs disagree about them.

#include "core/datafiles.h"
#include "core/settings.h"
#include "core/startup.h"
#include "lib/paths.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

namespace chr = std::chrono;

const char* const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* const FirstNames[] = {"Анна",    "Борис", "Виктория", "Григорий", "Дарья",
                                  "Евгений", "Жанна", "Захар",    "Ирина",    "Константин"};
const char* const LastNames[] = {"Петрова", "Сидоров",  "Кузнецова", "Смирнов",  "Волкова",
                                 "Морозов", "Лебедева", "Соколов",   "Новикова", "Павлов"};
const char* const Tasks[] = {"Оплатить квартиру",  "Передать показания счётчиков",
                             "Техосмотр машины",   "Записаться к стоматологу",
                             "Продлить страховку", "Позвонить в управляющую компанию"};

// Day I of the 300 days from Start + 40 on; 29 February becomes the 28th,
// which both programs treat alike in every year.
chr::year_month_day DayAfter(chr::sys_days Start, int Days) {
    chr::year_month_day D{Start + chr::days{Days}};
    if (D.month() == chr::February && D.day() == chr::day{29})
        D = D.year() / chr::February / 28;
    return D;
}

chr::year_month_day EventDay(chr::sys_days Start, int I) {
    return DayAfter(Start, 40 + I % 300);
}

bool ParseDate(const std::string& Text, chr::year_month_day& Out) {
    int Y = 0;
    unsigned M = 0, D = 0;
    char Tail = 0;
    if (std::sscanf(Text.c_str(), "%d-%u-%u%c", &Y, &M, &D, &Tail) != 3)
        return false;
    Out = chr::year{Y} / chr::month{M} / chr::day{D};
    return Out.ok();
}

} // namespace

int main(int argc, char** argv) {
    chr::year_month_day Today{};
    int Due = 0;
    const bool WithReminders = argc == 5 && std::string(argv[4]) == "reminders";
    if ((argc < 3 || argc > 5) || (argc == 5 && !WithReminders) || !ParseDate(argv[2], Today) ||
        (argc >= 4 &&
         (std::sscanf(argv[3], "%d", &Due) != 1 || Due < 0 || Due > 2 * int(SlotCount)))) {
        std::cerr << "usage: silent-data FOLDER YYYY-MM-DD [DUE [reminders]]\n";
        return 2;
    }
    const std::filesystem::path Folder = argv[1];
    const TPlannerFolder Planner = OpenPlannerFolder((Folder / "Tempra").string());
    TRecords Records;

    const chr::sys_days Start{Today};
    std::string Rem;
    const auto RemLine = [&Rem](const chr::year_month_day& D, bool WithYear,
                                const std::string& Tail) {
        Rem +=
            "REM " + std::to_string(unsigned(D.day())) + " " + MonthNames[unsigned(D.month()) - 1];
        if (WithYear)
            Rem += " " + std::to_string(int(D.year()));
        Rem += " +30 " + Tail + "\n";
    };

    // Due within the 30-day look-ahead, from today on.
    const auto DueDay = [Start](int I) { return DayAfter(Start, I % 30); };
    for (int I = 0; I < int(SlotCount); ++I) {
        const auto D = I < Due / 2 ? DueDay(I) : EventDay(Start, I);
        const std::string Name = std::string(FirstNames[I % 10]) + " " + LastNames[(I / 10) % 10];
        Records.Birthdays[I] = {Name, uint16_t(1940 + I % 70), uint16_t(unsigned(D.month())),
                                uint16_t(unsigned(D.day()))};
        Records.BirthdayPictures[I] = I % 3 == 0 ? "Heart" : I % 3 == 1 ? "Cookie" : "None";
        RemLine(D, false, "MSG " + Name);
    }
    for (int I = 0; I < int(SlotCount); ++I) {
        const auto D = I < Due - Due / 2 ? DueDay(I) : EventDay(Start, I * 7 + 3);
        const std::string Name = std::string(Tasks[I % 6]) + " №" + std::to_string(I + 1);
        const auto Hour = uint8_t(8 + I % 12);
        const auto Minute = uint8_t(I % 4 * 15);
        // Odd slots repeat every year, even ones fall due once on their date.
        const bool Yearly = I % 2 == 1;
        Records.Tasks[I] = {Name,
                            0,
                            uint16_t(int(D.year())),
                            uint16_t(unsigned(D.month())),
                            uint16_t(unsigned(D.day())),
                            Hour,
                            Minute};
        Records.TaskRepeats[I] = {Yearly, 1};
        char At[16];
        std::snprintf(At, sizeof At, "AT %02u:%02u", unsigned(Hour), unsigned(Minute));
        RemLine(D, !Yearly, std::string(At) + " MSG " + Name);
    }

    if (WithReminders) {
        TReminders& R = Records.Reminders;
        R.NextPeriod = true;
        for (std::size_t I = 0; I < SlotCount; ++I) {
            TReminder& B = EntryToChange(R, true, I);
            B.Lead = 30;
            B.NoYear = I % 3 == 0;
            B.DoneDay = 9000 + int32_t(I);
            TReminder& T = EntryToChange(R, false, I);
            T.Lead = 30;
            T.SnoozeUntil = 9000 + int32_t(I);
        }
    }

    try {
        std::filesystem::create_directories(Folder);
        SaveFiles(Records, Planner.Files);
        SaveIni(Planner.Paths.NameIni, TSettings());
        std::ofstream Out(Folder / "events.rem", std::ios::binary);
        Out << Rem;
        Out.close();
        if (!Out)
            throw std::runtime_error("cannot write " + (Folder / "events.rem").string());
    } catch (const std::exception& E) {
        std::cerr << "silent-data: " << E.what() << '\n';
        return 2;
    }
    return 0;
}
