#pragma once
// The picture chooser of the birthday list: four radio buttons, Ok and
// Cancel. Its answer is Glyph.

#include <QDialog>
#include <string>

class QRadioButton;
class TVxColorPanel;

// The chosen picture name; empty when nothing was chosen.
extern std::string Glyph;

class TForm4 : public QDialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* Parent = nullptr);

    QRadioButton* RadioButton1;   // "Heart"
    QRadioButton* RadioButton2;   // "Cookie"
    QRadioButton* RadioButton4;   // "Heart+Cookie"
    QRadioButton* RadioButton3;   // "None"
    TVxColorPanel* VxColorPanel1; // "Ok"
    TVxColorPanel* VxColorPanel2; // "Cancel"

    // Takes the selected picture and closes; with none selected the chooser
    // stays open.
    void VxColorPanel1Click();
    void VxColorPanel2Click();

protected:
    void showEvent(QShowEvent* Event) override;
};

extern TForm4* Form4;
