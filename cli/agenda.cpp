#include "cli/agenda.h"

#include "core/check.h"
#include "core/startup.h"
#include "lib/messages.h"
#include "lib/printable.h"

#include <sstream>

namespace {

// Each row's cells, tab-separated, whatever cells the check gives it. Every
// cell goes through Printable: the names are the user's text, and the
// check's own texts pass through it unchanged.
void PrintRows(std::ostream& Out, const std::vector<TRow>& Rows) {
    for (const TRow& Row : Rows) {
        if (Row.Cells.empty() || Row.Name().empty())
            continue;
        for (std::size_t I = 0; I < Row.Cells.size(); ++I)
            Out << (I == 0 ? "" : "\t") << Printable(Row.Cells[I].Text);
        if (Row.Repeats)
            Out << "\tповтор";
        Out << '\n';
    }
}

} // namespace

std::string AgendaText(const TCheckResult& R) {
    std::ostringstream Out;
    Out << DateLine(R.Now) << '\n' << R.BirthdayHeading << '\n';
    PrintRows(Out, R.BirthdayRows);
    Out << R.TaskHeading << '\n';
    PrintRows(Out, R.TaskRows);
    return Out.str();
}

int RunAgenda(const std::filesystem::path& Folder, std::ostream& Out, std::ostream& Err) {
    SetMessageSink([&Err](TMsgDlgType, const std::string& Text) { Err << Text << '\n'; });
    // The planner's own name is what the start-up expects; only its folder counts.
    // Edit mode prints the headings even when nothing is due.
    const TStartUp R =
        RunStartUp((Folder / "tempra-agenda").string(), {"edit"}, TStartMode::ReadOnly);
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
