// tempra-make-examples FOLDER: writes the sample planner data shipped in
// examples/ (eight data files and the settings file) with the planner's own
// SaveFiles and SaveIni. The two monthly tasks on the 28th and the 31st make
// sure something is due on every day of the year with the default intervals.

#include "lib/messages.h"
#include "lib/paths.h"
#include "lib/shortstring.h"
#include "core/datafiles.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/startup.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tempra-make-examples FOLDER\n";
        return 2;
    }
    const std::filesystem::path Folder = argv[1];
    OpenPlannerFolder((Folder / "Tempra").string());

    HolyDay[0] = {"Анна Сергеевна", 1984, 1, 14};
    BirthdayPictures[0] = "Heart";
    HolyDay[1] = {"Дедушка Николай", 1941, 5, 9};
    BirthdayPictures[1] = "Cookie";
    HolyDay[2] = {"Миша", 2015, 7, 23};
    BirthdayPictures[2] = "Heart+";
    HolyDay[3] = {"Ольга Петровна", 1962, 10, 3};
    HolyDay[4] = {"Сергей (брат)", 1979, 12, 28};
    BirthdayPictures[4] = "Heart";

    Job[0] = {"Оплатить квартиру", 0, 2024, 1, 28, 10, 0};
    TaskRepeats[0] = {true, 128};
    Job[1] = {"Передать показания счётчиков", 0, 2024, 1, 31, 9, 0};
    TaskRepeats[1] = {true, 128};
    Job[2] = {"Техосмотр машины", 0, 2024, 4, 15, 12, 0};
    TaskRepeats[2] = {true, 2};
    Job[3] = {"Поздравить коллег с Новым годом", 0, 2020, 12, 31, 18, 0};
    TaskRepeats[3] = {true, 1};
    Job[4] = {"Записаться к стоматологу", 0, 2025, 3, 1, 8, 30};

    try {
        std::filesystem::create_directories(Folder);
        SaveFiles();
        SaveIni();
    } catch (const std::exception& E) {
        std::cerr << "tempra-make-examples: " << E.what() << '\n';
        return 2;
    }
    return 0;
}
