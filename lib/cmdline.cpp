/*
 * Builds the Russian help and version texts of the four programs, prints them when the first
 * argument asks for them, and sets process-wide handling for exhausted memory and for the user's
 * locale. AnswerHelpOrVersion returns -1 when the caller should go on with its normal start.
 */
#include "lib/cmdline.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

#ifndef TEMPRA_VERSION
#define TEMPRA_VERSION "1.0"
#endif

std::string HelpText(const std::string& Program) {
    const std::string Common = "  --help     показать эту справку и выйти\n"
                               "  --version  показать версию и выйти\n";
    const std::string NoDisplay = "1 — нет дисплея (DISPLAY не задан или недоступен)";
    if (Program == "Tempra")
        return "Использование: Tempra [edit]\n"
               "Ежедневник: напоминает о днях рождения и делах из файлов своей папки.\n"
               "Без параметра проверяет, что ожидается в ближайшие дни, и открывает окно,\n"
               "только когда есть о чём напомнить (так он запускается при входе в систему).\n\n"
               "  edit       открыть окно в любом случае, для правки списков\n"
               "  --timer    так его запускает ежедневный таймер: о том, что ожидается,\n"
               "             сообщает уведомление рабочего стола с кнопкой «Открыть»;\n"
               "             без службы уведомлений открывается окно\n" +
               Common +
               "\nКоды выхода:\n"
               "  0 — обычное завершение, в том числе когда напоминать не о чем;\n"
               "  " +
               NoDisplay + "\n      или не запускается программа окна tempra-window.\n";
    if (Program == "Edit_Tempra")
        return "Использование: Edit_Tempra\n"
               "Запускает ежедневник Tempra в режиме редактирования. Путь к нему берётся\n"
               "из первой строки файла Edit_Tempra.Ini в текущей папке.\n\n" +
               Common +
               "\nКоды выхода:\n"
               "  0 — обычное завершение (и когда ежедневник не найден: об этом скажет окно);\n"
               "  " +
               NoDisplay + ".\n";
    if (Program == "Setupnote")
        return "Использование: Setupnote\n"
               "Показывает заметку об установке ежедневника. Если в текущей папке есть копии\n"
               "данных прежней установки (*.Old), предлагает вернуть их вместо новых файлов.\n\n" +
               Common +
               "\nКоды выхода:\n"
               "  0 — обычное завершение;\n"
               "  " +
               NoDisplay + ".\n";
    // Any other name, not only "tempra-agenda", gets this text.
    return "Использование: tempra-agenda [--] [ПАПКА]\n"
           "Печатает напоминания ежедневника на сегодня, без окна: строку с датой, дни\n"
           "рождения и дела, поля через табуляцию. Файлы читаются из ПАПКИ, без неё — из\n"
           "папки программы; ничего не записывается.\n\n"
           "  --         дальше имя папки, даже если оно начинается с «-»\n" +
           Common +
           "\nКоды выхода:\n"
           "  0 — напоминания напечатаны;\n"
           "  2 — неверные аргументы, файл отсутствует или повреждён (причина — одной\n"
           "      строкой в потоке ошибок).\n";
}

std::string VersionText(const std::string& Program) {
    // Literal concatenation: "Edit_Tempra" gives "Edit_Tempra 1.0\n" unless the build defines
    // TEMPRA_VERSION.
    return Program + " " TEMPRA_VERSION "\n";
}

int AnswerHelpOrVersion(const std::string& Program, int argc, const char* const* argv) {
    // Only argv[1] is looked at, so "Tempra edit --help" starts normally.
    if (argc < 2)
        return -1;
    const std::string First = argv[1];
    std::string Text;
    if (First == "--help")
        Text = HelpText(Program);
    else if (First == "--version")
        Text = VersionText(Program);
    else
        return -1;
    // A failed write or flush, such as to a closed stdout, gives exit code 1.
    const bool Written = std::fputs(Text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return Written ? 0 : 1;
}

namespace {

// Kept as a pointer, not copied, which is why the name passed in must be a literal.
const char* OutOfMemoryProgram = "";

void OutOfMemory() {
    // No allocation from here on: plain writes, then out.
    const char Text[] = ": недостаточно памяти\n";
    // A raw write on descriptor 2 allocates nothing; its results are ignored because the process
    // ends either way.
    [[maybe_unused]] ssize_t N = ::write(2, OutOfMemoryProgram, std::strlen(OutOfMemoryProgram));
    N = ::write(2, Text, sizeof Text - 1);
    // _Exit skips destructors and atexit handlers, which might allocate again.
    std::_Exit(1);
}

} // namespace

void ExitWhenOutOfMemory(const char* Program) {
    OutOfMemoryProgram = Program;
    // operator new calls this handler when it cannot allocate, instead of throwing std::bad_alloc.
    std::set_new_handler(OutOfMemory);
}

void UseTheUsersLanguage() {
    // Only the character set and the system's messages follow the environment; number formatting
    // and the other categories stay in the C locale.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
}
