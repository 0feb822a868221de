#pragma once
// Edit_Tempra's window: names the planner for about a second, then starts it
// in edit mode and ends.

#include <QStringList>
#include <QWidget>
#include <string>

class QTimer;
class TCaptionStrip;

// Starts Program (an ANSI path) with Arguments as a detached process: no
// shell, so spaces and shell characters in the path need no quoting, and no
// length limit. Returns whether the process was started; the launcher does
// not look at it.
bool StartDetached(const std::string& Program, const QStringList& Arguments);

// The first line of a text file, without its line end (CR LF, LF or CR).
// Throws std::runtime_error "<name>: <reason>" when the file cannot be read.
std::string ReadFirstLine(const std::string& AnsiName);

class TLauncherWindow : public QWidget {
    Q_OBJECT

public:
    explicit TLauncherWindow(QWidget* Parent = nullptr);

    // "Вызов программы <planner> для редактирования".
    TCaptionStrip* PlannerCaption = nullptr;
    // Fires once, about a second after the window is made.
    QTimer* StartTimer = nullptr;

    // The planner's path as the first line of "Edit_Tempra.Ini" holds it;
    // empty when there is none or it cannot be read.
    const std::string& PlannerPath() const { return FPlannerPath; }

public slots:
    // Starts the planner named in the ini in edit mode ("Файл не найден"
    // when there is none), then ends.
    void StartPlanner();

private:
    // Takes the planner's path from the ini and names it in the caption.
    void ReadPlannerPath();

    std::string FPlannerPath;
};
