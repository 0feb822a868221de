#pragma once
// The question window of Setupnote: keep the new data files or put the old
// copies of an earlier installation back in their place.

#include "setupnote/oldcopy.h"

#include <QDialog>

class QLabel;
class TGradientButton;
class TGradientProgressBar;

class TDataChoiceWindow : public QDialog {
    Q_OBJECT

public:
    explicit TDataChoiceWindow(QWidget* Parent = nullptr);

    QLabel* QuestionLabel = nullptr;
    TGradientProgressBar* ProgressBar = nullptr;
    TGradientButton* KeepNewButton = nullptr;
    TGradientButton* RestoreOldButton = nullptr;

public slots:
    // "Новые": keep the data in place.
    void KeepNew();
    // "Старые": copy every present old copy over its data file, then end.
    void RestoreOld();
};
