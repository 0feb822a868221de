#pragma once
// The picture chooser of the birthday list: four radio buttons, Ok and
// Cancel. Its answer is Glyph.

#include <QDialog>
#include <string>

class QRadioButton;
class TGradientButton;

// The chosen picture name; empty when nothing was chosen.
extern std::string Glyph;

class TPictureChooser : public QDialog {
    Q_OBJECT

public:
    explicit TPictureChooser(QWidget* Parent = nullptr);

    QRadioButton* RadioButton1;   // "Heart"
    QRadioButton* RadioButton2;   // "Cookie"
    QRadioButton* RadioButton4;   // "Heart+Cookie"
    QRadioButton* RadioButton3;   // "None"
    TGradientButton* VxColorPanel1; // "Ok"
    TGradientButton* VxColorPanel2; // "Cancel"

    // Takes the selected picture and closes; with none selected the chooser
    // stays open.
    void VxColorPanel1Click();
    void VxColorPanel2Click();

protected:
    void showEvent(QShowEvent* Event) override;
};

extern TPictureChooser* PictureChooser;
