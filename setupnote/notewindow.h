#pragma once
// The note window of Setupnote: how the planner behaves, then "Ok".

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class TForm2;
class TVxColorPanel;

// The note, line by line (26 lines).
const QStringList& NoteLines();

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* Parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QWidget* Bevel1 = nullptr;
    QWidget* Bevel2 = nullptr;
    TVxColorPanel* VxColorPanel1 = nullptr;

    // The question window "Ok" shows when old copies are there.
    TForm2* Form2 = nullptr;

public slots:
    // "Ok": ends at once without old copies, otherwise asks.
    void VxColorPanel1Click();

private:
    void FormCreate();
};
