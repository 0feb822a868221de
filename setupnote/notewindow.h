#pragma once
// The note window of Setupnote: how the planner behaves, then "Ok".

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class TDataChoiceWindow;
class TGradientButton;

// The note, line by line (26 lines).
const QStringList& NoteLines();

class TNoteWindow : public QWidget {
    Q_OBJECT

public:
    explicit TNoteWindow(QWidget* Parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QWidget* Bevel1 = nullptr;
    QWidget* Bevel2 = nullptr;
    TGradientButton* VxColorPanel1 = nullptr;

    // The question window "Ok" shows when old copies are there.
    TDataChoiceWindow* DataChoiceWindow = nullptr;

public slots:
    // "Ok": ends at once without old copies, otherwise asks.
    void VxColorPanel1Click();

private:
    void FormCreate();
};
