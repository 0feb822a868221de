#pragma once
// The question window of Setupnote: keep the new data files or put the old
// copies of an earlier installation back in their place.

#include <QDialog>
#include <string>

class QLabel;
class TGradientButton;
class TGradientProgressBar;

// The old copies and their data files, bare names found in the current
// folder, set when the question window is created.
extern std::string F1, F2, F3, F4;
extern std::string F11, F21, F31, F41;

// True when at least one of the old copies F1 .. F4 is there.
bool OldCopiesPresent();

class TDataChoiceWindow : public QDialog {
    Q_OBJECT

public:
    explicit TDataChoiceWindow(QWidget* Parent = nullptr);

    QLabel* Label1 = nullptr;
    TGradientProgressBar* VxProgressBar1 = nullptr;
    TGradientButton* VxColorPanel1 = nullptr;
    TGradientButton* VxColorPanel2 = nullptr;

public slots:
    // "Новые": keep the data in place.
    void VxColorPanel1Click();
    // "Старые": copy every present old copy over its data file, then end.
    void VxColorPanel2Click();

private:
    void FormCreate();
};
