#pragma once
// The picture chooser of the birthday list: four radio buttons, Ok and
// Cancel.

#include <QDialog>
#include <optional>
#include <string>

class QRadioButton;
class TGradientButton;

class TPictureChooser : public QDialog {
    Q_OBJECT

public:
    explicit TPictureChooser(QWidget* Parent = nullptr);

    // Runs the chooser modally, captioned Name, with the choice of its last
    // opening still selected. The picture value the row stores ("Heart",
    // "Cookie", "Heart+" or "None"), or nothing after Cancel or the close box.
    std::optional<std::string> ChoosePicture(const std::string& Name);

    QRadioButton* HeartRadio;
    QRadioButton* CookieRadio;
    QRadioButton* HeartAndCookieRadio;
    QRadioButton* NoneRadio;
    TGradientButton* OkButton;
    TGradientButton* CancelButton;

    // Takes the selected picture and closes; with none selected the chooser
    // stays open.
    void Ok();
    void Cancel();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    std::optional<std::string> FAnswer;
};
