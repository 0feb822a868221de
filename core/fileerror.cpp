/*
 * Builds the UTF-8 messages shown when a file fails. Each text joins a heading, the file's name as
 * FileNameText renders it, and the system's reason; the two start-up texts also end with the
 * notice that the program stops with its files unchanged.
 */
#include "core/fileerror.h"

#include "lib/paths.h"

namespace {

// Appended only by StartErrorText and IniErrorText, so both end with the same words.
constexpr char StartStops[] = "\n\nРабота программы завершается; файлы не изменены.";

} // namespace

std::string StartErrorText(const std::string& FileName, const std::string& Reason) {
    return "Ошибка файла " + FileNameText(FileName) + ":\n" + Reason + StartStops;
}

std::string IniErrorText(const std::string& FileName, int Line, const std::string& Value) {
    return "Ошибка в файле настроек " + FileNameText(FileName) + ", строка " +
           std::to_string(Line) + ":\nневерное число \"" + Value + "\"." + StartStops;
}

std::string NotAllReplacedText(const std::string& FileName, const std::string& Reason) {
    return "Список сохранён, но не все файлы заменены.\nФайл " + FileNameText(FileName) + ":\n" +
           Reason + "\n\nСохранение будет завершено при следующем запуске.";
}

std::string NotSavedText(TUnsaved What, const std::string& FileName, const std::string& Reason) {
    // Only Settings gets the settings heading; any other TUnsaved value, List included, gets the
    // list heading.
    const char* Head =
        What == TUnsaved::Settings ? "Настройки не сохранены." : "Список не сохранён.";
    return std::string(Head) + "\nФайл " + FileNameText(FileName) + ":\n" + Reason;
}
