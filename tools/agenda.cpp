/*
 * Sets up the planner's messages, environment, file names, records and default settings, then
 * reads the data files and settings, runs CheckCompute and writes the reminder text that
 * AgendaText builds. Messages are sent to Err. Any std::exception during reading or computing, or
 * a failed write to Out, returns 2; otherwise it returns 0.
 */
#include "agenda.h"

#include "DelCom.h"
#include "DelDecl.h"
#include "DelFile.h"
#include "DelStr.h"
#include "check.h"
#include "datafiles.h"
#include "loadmsgu.h"
#include "safefile.h"
#include "settings.h"

#include <sstream>

namespace {

std::string AgendaText(const TCheckResult& R) {
    std::ostringstream Out;
    Out << DateLine(R.Now) << '\n' << HanH << '\n';
    for (const auto& Row : BH)
        if (!Row.Name.empty())
            Out << Row.Name << '\t' << Row.Rest << '\t' << "Уже " << Row.Age << '\n';
    Out << HanJ << '\n';
    for (const auto& Row : BJ) {
        // Rows with an empty name are skipped here too, as in the first table.
        if (Row.Name.empty())
            continue;
        Out << Row.Name << '\t' << Row.Rest << '\t' << Row.Date << '\t' << Row.Time;
        // Only repeating rows get the extra column.
        if (Row.Rep.Rep)
            Out << '\t' << "повтор";
        Out << '\n';
    }
    return Out.str();
}

} // namespace

int RunAgenda(const std::filesystem::path& Folder, std::ostream& Out, std::ostream& Err) {
    LoadMsg();
    ::Err[31] = "Файл инициализации программы не найден. Продолжение возможно.";
    SetErr();
    SetMessageDialog([&Err](TMsgDlgType, const std::string& Text) { Err << Text << '\n'; });

    // The planner's own name is what InitEnv expects; only its folder counts.
    InitEnv((Folder / "tempra-agenda").string(), "Tempra_121207", "Tempra_121207");
    SetDataFileNames();
    InitRecords();
    SetIniDefaults();
    // The text is built in full before anything is written, so an exception leaves Out untouched.
    std::string Text;
    try {
        ReadDataFiles();
        LoadIni();
        Edit = true; // print the headings even when nothing is due
        Text = AgendaText(CheckCompute());
    } catch (const std::exception& E) {
        Err << "tempra-agenda: " << E.what() << '\n';
        return 2;
    }
    Out << Text << std::flush;
    // Checked after the flush, so a failed write also returns 2.
    if (!Out) {
        Err << "tempra-agenda: stdout: write error\n";
        return 2;
    }
    return 0;
}
