#include "cli/agenda.h"

#include "core/check.h"
#include "core/startup.h"
#include "lib/messages.h"
#include "lib/printable.h"

#include <sstream>

namespace {

std::string AgendaText(const TCheckResult& R) {
    std::ostringstream Out;
    Out << DateLine(R.Now) << '\n' << R.BirthdayHeading << '\n';
    for (const auto& Row : R.BirthdayRows)
        if (!Row.Name.empty())
            Out << Printable(Row.Name) << '\t' << Row.Rest << '\t' << "Уже " << Row.Age << '\n';
    Out << R.TaskHeading << '\n';
    for (const auto& Row : R.TaskRows) {
        if (Row.Name.empty())
            continue;
        Out << Printable(Row.Name) << '\t' << Row.Rest << '\t' << Row.Date << '\t' << Row.Time;
        if (Row.Rep.Rep)
            Out << '\t' << "повтор";
        Out << '\n';
    }
    return Out.str();
}

} // namespace

int RunAgenda(const std::filesystem::path& Folder, std::ostream& Out, std::ostream& Err) {
    SetMessageSink([&Err](TMsgDlgType, const std::string& Text) { Err << Text << '\n'; });
    // The planner's own name is what the start-up expects; only its folder counts.
    OpenPlannerFolder((Folder / "tempra-agenda").string());
    // Edit mode prints the headings even when nothing is due.
    const TStartUp R = RunStartUp({"edit"}, TStartMode::ReadOnly);
    if (R.Outcome == TStartOutcome::Fatal) {
        Err << "tempra-agenda: " << R.Brief << '\n';
        return 2;
    }
    Out << AgendaText(R.Check) << std::flush;
    if (!Out) {
        Err << "tempra-agenda: stdout: write error\n";
        return 2;
    }
    return 0;
}
