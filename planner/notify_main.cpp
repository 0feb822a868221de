// tempra-notify: the daily timer's reminder. The front (Tempra --timer) hands
// over to it on a due day. Started by the timer's service, it starts its
// notice outside the service and ends, so the service ends at once and the
// notice may wait for the user's answer as long as the day lasts.

#include "lib/cmdline.h"
#include "lib/paths.h"
#include "planner/outsidestart.h"
#include "planner/timernotice.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv) {
    ExitWhenOutOfMemory("tempra-notify");
    const std::filesystem::path Exe = OwnProgramPath(argv[0]);
    if (argc == 1)
        return StartOutsideService({Exe.string(), "--send"}) ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "--send") == 0) {
        QCoreApplication App(argc, argv);
        return SendDueNotice(Exe.parent_path());
    }
    const bool Help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
    std::fputs("Использование: tempra-notify [--send]\n"
               "Уведомление ежедневного таймера о том, что ожидается; его запускает\n"
               "Tempra --timer. Без параметра запускает себя с --send вне службы таймера.\n",
               Help ? stdout : stderr);
    return Help ? 0 : 2;
}
