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

    QPlainTextEdit* NoteText = nullptr;
    // Lines above and below the note.
    QWidget* NoteTopLine = nullptr;
    QWidget* NoteBottomLine = nullptr;
    TGradientButton* OkButton = nullptr;

    // The question window "Ok" shows when old copies are there.
    TDataChoiceWindow* DataChoiceWindow = nullptr;

public slots:
    // "Ok": ends at once without old copies, otherwise asks.
    void Ok();
};
