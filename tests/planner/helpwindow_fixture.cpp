/*
 * Builds a temporary program folder with a help subfolder for the help window tests and takes the
 * planner's paths for it from PlannerFolder. The whole tree is deleted on destruction.
 */
#include "tests/planner/helpwindow_fixture.h"

#include "core/startup.h"
#include "lib/shortstring.h"

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

THelpFolder::THelpFolder() {
    std::string Templ = (fs::temp_directory_path() / "справка-XXXXXX").string();
    FRoot = fs::path(mkdtemp(Templ.data()));
    fs::create_directories(FRoot / "help");
    FPaths = PlannerFolder((FRoot / "Tempra").string()).Paths;
}

THelpFolder::~THelpFolder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code Ec;
    fs::remove_all(FRoot, Ec);
}

void THelpFolder::WriteIndex(const std::vector<std::string>& Lines) const {
    std::ofstream Out(HelpDir() / "Tempra_121207.lhp", std::ios::binary);
    for (const std::string& L : Lines)
        Out << ToAnsi(L) << "\r\n";
}

void THelpFolder::WriteTopic(const std::string& Name, const std::string& Text) const {
    std::ofstream Out(HelpDir() / Name, std::ios::binary);
    Out << Text;
}
