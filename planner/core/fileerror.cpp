/*
 * Builds the Russian message texts for file failures at start-up, for a bad number in the settings
 * file and for a save that failed or only partly finished. File names arrive in Windows-1251 and
 * are turned into UTF-8 with FromAnsi, while the reason text is used as given.
 */
#include "fileerror.h"

#include "DelStr.h"

namespace {

// Appended to both start-up texts, telling the user the program stops with its files unchanged.
constexpr char StartStops[] = "\n\nРабота программы завершается; файлы не изменены.";

} // namespace

std::string StartErrorText(const std::string& FileName, const std::string& Reason) {
    return "Ошибка файла " + FromAnsi(FileName) + ":\n" + Reason + StartStops;
}

std::string IniErrorText(const std::string& FileName, int Line, const std::string& Value) {
    return "Ошибка в файле настроек " + FromAnsi(FileName) + ", строка " + std::to_string(Line) +
           ":\nневерное число \"" + Value + "\"." + StartStops;
}

std::string NotAllReplacedText(const std::string& FileName, const std::string& Reason) {
    return "Список сохранён, но не все файлы заменены.\nФайл " + FromAnsi(FileName) + ":\n" +
           Reason + "\n\nСохранение будет завершено при следующем запуске.";
}

std::string NotSavedText(TUnsaved What, const std::string& FileName, const std::string& Reason) {
    // Settings gets its own heading; every other TUnsaved value reads as the list.
    const char* Head =
        What == TUnsaved::Settings ? "Настройки не сохранены." : "Список не сохранён.";
    return std::string(Head) + "\nФайл " + FromAnsi(FileName) + ":\n" + Reason;
}
