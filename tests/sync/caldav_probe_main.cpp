// The calendar client's writes driven from the tests: the password on
// standard input, one write a run, the new ETag or the HTTP status out.
//   caldav-probe URL USER put HREF FILE [ETAG]
//   caldav-probe URL USER delete HREF ETAG
//   caldav-probe URL USER get CALENDAR HREF
#include "sync/davclient.h"
#include "sync/taskevent.h"

#include <QCoreApplication>

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    if (argc < 5)
        return 64;
    std::string Password;
    std::getline(std::cin, Password);
    TDavClient Dav(argv[1], argv[2], Password);
    const std::string Verb = argv[3];
    try {
        if (Verb == "put" && argc >= 6) {
            std::ifstream In(argv[5], std::ios::binary);
            std::stringstream Data;
            Data << In.rdbuf();
            const std::string ETag = Dav.PutEvent(argv[4], Data.str(), argc > 6 ? argv[6] : "");
            std::cout << "etag " << ETag << '\n';
        } else if (Verb == "delete" && argc >= 6) {
            Dav.DeleteEvent(argv[4], argv[5]);
            std::cout << "deleted\n";
        } else if (Verb == "get" && argc >= 6) {
            for (const auto& [Href, E] : Dav.FetchEvents(argv[4], {argv[5]})) {
                const TEventTask T = ReadTaskEvent(E.Data);
                std::cout << Href << ' ' << E.ETag << ' '
                          << (T.Kind == TEventTask::Task       ? "task " + T.Job.Name
                              : T.Kind == TEventTask::Birthday ? std::string("birthday")
                                                               : T.Problem)
                          << '\n';
            }
        } else {
            return 64;
        }
    } catch (const EDavError& E) {
        std::cout << "status " << E.Status << '\n' << E.what() << '\n';
        return 2;
    }
    return 0;
}
