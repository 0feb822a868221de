// tempra-make-examples FOLDER: writes the sample planner data shipped in
// examples/ (eight data files and the settings file) with the planner's own
// SaveFiles and SaveIni. The two monthly tasks on the 28th and the 31st make
// sure something is due on every day of the year with the default intervals.

#include "core/datafiles.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/startup.h"
#include "lib/messages.h"
#include "lib/paths.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tempra-make-examples FOLDER\n";
        return 2;
    }
    const std::filesystem::path Folder = argv[1];
    const TPlannerFolder Own = OpenPlannerFolder((Folder / "Tempra").string());
    TRecords R;

    R.Birthdays[0] = {"Анна Сергеевна", 1984, 1, 14};
    R.BirthdayPictures[0] = "Heart";
    R.Birthdays[1] = {"Дедушка Николай", 1941, 5, 9};
    R.BirthdayPictures[1] = "Cookie";
    R.Birthdays[2] = {"Миша", 2015, 7, 23};
    R.BirthdayPictures[2] = "Heart+";
    R.Birthdays[3] = {"Ольга Петровна", 1962, 10, 3};
    R.Birthdays[4] = {"Сергей (брат)", 1979, 12, 28};
    R.BirthdayPictures[4] = "Heart";

    R.Tasks[0] = {"Оплатить квартиру", 0, 2024, 1, 28, 10, 0};
    R.TaskRepeats[0] = {true, 128};
    R.Tasks[1] = {"Передать показания счётчиков", 0, 2024, 1, 31, 9, 0};
    R.TaskRepeats[1] = {true, 128};
    R.Tasks[2] = {"Техосмотр машины", 0, 2024, 4, 15, 12, 0};
    R.TaskRepeats[2] = {true, 2};
    R.Tasks[3] = {"Поздравить коллег с Новым годом", 0, 2020, 12, 31, 18, 0};
    R.TaskRepeats[3] = {true, 1};
    R.Tasks[4] = {"Записаться к стоматологу", 0, 2025, 3, 1, 8, 30};

    try {
        std::filesystem::create_directories(Folder);
        SaveFiles(R, Own.Files);
        SaveIni(Own.Paths.NameIni, TSettings());
    } catch (const std::exception& E) {
        std::cerr << "tempra-make-examples: " << E.what() << '\n';
        return 2;
    }
    return 0;
}
