#include "cli/agenda.h"

#include "core/check.h"
#include "core/startup.h"
#include "lib/messages.h"

#include <sstream>

namespace {

// Names are the user's text: a tab, a line break or an escape sequence in one
// must not split a row or reach the terminal. Controls become their visible
// pictures (U+2400...), C1 controls and the bidirectional ones (which could
// make a name read as another) U+FFFD.
std::string Printable(const std::string& Text) {
    std::string Out;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const auto C = static_cast<unsigned char>(Text[I]);
        if (C < 0x20 || C == 0x7F) {
            const unsigned Picture = C == 0x7F ? 0x2421 : 0x2400 + C;
            Out += static_cast<char>(0xE0 | (Picture >> 12));
            Out += static_cast<char>(0x80 | ((Picture >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (Picture & 0x3F));
        } else if (C == 0xC2 && I + 1 < Text.size() &&
                   static_cast<unsigned char>(Text[I + 1]) >= 0x80 &&
                   static_cast<unsigned char>(Text[I + 1]) <= 0x9F) {
            Out += "\xEF\xBF\xBD";
            ++I;
        } else if (C == 0xE2 && I + 2 < Text.size() &&
                   ((Text[I + 1] == '\x80' && static_cast<unsigned char>(Text[I + 2]) >= 0xAA &&
                     static_cast<unsigned char>(Text[I + 2]) <= 0xAE) ||
                    (Text[I + 1] == '\x81' && static_cast<unsigned char>(Text[I + 2]) >= 0xA6 &&
                     static_cast<unsigned char>(Text[I + 2]) <= 0xA9))) {
            // U+202A-U+202E, U+2066-U+2069
            Out += "\xEF\xBF\xBD";
            I += 2;
        } else {
            Out += Text[I];
        }
    }
    return Out;
}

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
