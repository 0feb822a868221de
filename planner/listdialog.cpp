#include "planner/listdialog.h"

#include "controls/announcer.h"
#include "controls/buttonstyles.h"
#include "controls/canvas.h"
#include "controls/gradientbutton.h"
#include "core/fileerror.h"
#include "core/listsave.h"
#include "core/startup.h"
#include "planner/messagebox.h"
#include "planner/remindermenus.h"
#include "planner/stringgrid.h"
#include "platform/windowservices.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>

QRadioButton* NewChooserRadio(QWidget* Parent, const char* Name, const char* Text, QRect Geometry) {
    auto* R = new QRadioButton(QString::fromUtf8(Text), Parent);
    R->setObjectName(Name);
    R->setFont(TFont().ToQFont());
    Geometry.setWidth(std::max(Geometry.width(), R->sizeHint().width()));
    R->setGeometry(Geometry);
    return R;
}

TListDialog::TListDialog(TListKind Kind, TPlannerData& Data, std::function<void()> Saved,
                         QWidget* Parent)
    : QDialog(Parent), FKind(Kind), FData(Data), FSaved(std::move(Saved)) {}

void TListDialog::Save() {
    using TOutcome = TListSaveResult::TOutcome;
    Grid->CommitEdit();
    const TListSaveResult R =
        SaveList(FKind, Grid->AllCells(), FData.Records, FData.Folder.Files, &RowSlots);
    switch (R.Outcome) {
    case TOutcome::BadCell:
        // The message names no cell; the selection shows which one, and
        // the keyboard and a reader are taken there once it is read.
        Grid->SelectCell(R.Bad.Col, R.Bad.Row);
        ShowPendingMessageInPlannerBox();
        Grid->setFocus();
        AnnounceWhenActive(this, CellSpoken(R.Bad.Col, R.Bad.Row));
        return;
    case TOutcome::NotSaved:
        ShowMessage(TMsgDlgType::mtError, NotSavedText(TUnsaved::List, R.FileName, R.Reason));
        return;
    case TOutcome::NotAllReplaced:
        ShowMessage(TMsgDlgType::mtError, NotAllReplacedText(R.FileName, R.Reason));
        break;
    case TOutcome::Saved:
        break;
    }
    if (FSaved)
        FSaved();
    // The keyboard stays on the cell it was on.
    const int Col = Grid->CurrentCol(), Row = Grid->CurrentRow();
    Fill();
    Grid->SelectCell(Col, Row);
}

QString TListDialog::CellSpoken(int Col, int Row) const {
    // "Строка 2, День: пусто", as a reader can find the cell again.
    const QString Text = QString::fromStdString(Grid->Cell(Col, Row)).trimmed();
    return SpokenRussian(QStringLiteral("Строка %1, %2: %3")
                             .arg(Row)
                             .arg(QString::fromStdString(Grid->Cell(Col, 0)).trimmed())
                             .arg(Text.isEmpty() ? QStringLiteral("пусто") : Text));
}

void TListDialog::ChooserClosed(int Col, int Row) {
    // The chooser's answer, or the value kept, is heard on the cell.
    Grid->SelectCell(Col, Row);
    Grid->setFocus();
    AnnounceWhenActive(this, CellSpoken(Col, Row));
}

void TListDialog::Fill() {
    Grid->SetAllCells(ListCells(FKind, FData.Records));
    RowSlots = FilledRowSlots(FKind, FData.Records, static_cast<std::size_t>(Grid->RowCount()));
}

void TListDialog::Build(const TListLayout& Layout) {
    setObjectName(Layout.Name);
    setWindowTitle(QString::fromUtf8(Layout.Title));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(Layout.Size);
    setModal(true);
    SetFormColor(this, Layout.WindowColor);

    Grid = new TStringGrid(this);
    Grid->setObjectName("Grid");
    // A screen reader names the table after the list it holds.
    Grid->setAccessibleName(QString::fromUtf8(Layout.Title));
    Grid->setGeometry(Layout.GridGeometry);
    QPalette GridPal = Grid->palette();
    GridPal.setColor(QPalette::Base, ToQColor(Layout.GridColor));
    // The cells' fixed colour takes a fixed text colour, whatever the theme.
    GridPal.setColor(QPalette::Text, Qt::black);
    Grid->setPalette(GridPal);
    Grid->SetColCount(Layout.ColCount);
    Grid->SetRowCount(ListRowCount);
    int Col = 0;
    for (const int Width : Layout.ColWidths)
        Grid->SetColWidth(Col++, Width);

    SaveButton =
        NewGreyButton(this, "SaveButton", "Сохранить", Layout.SaveLeft, 272, ApplyFramedGreyStyle);
    CloseButton = NewGreyButton(this, "CloseButton", "Закрыть/Отмена", Layout.CloseLeft, 272,
                                ApplyFramedGreyStyle);
    QWidget::setTabOrder(Grid, SaveButton);
    QWidget::setTabOrder(SaveButton, CloseButton);

    connect(Grid, &TStringGrid::mouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
                int PressedCol = 0, PressedRow = 0;
                if (Grid->MouseToCell(X, Y, PressedCol, PressedRow))
                    OpenChooserAt(PressedCol, PressedRow);
            });
    Grid->installEventFilter(this);
    // Tab from a typed cell into a chooser cell opens no text editor there.
    Grid->NoEditorOnTab = [this](int Col) { return ChooserCol(Col); };
    // A row whose name was emptied is no longer its record's.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        const int Row = Item->row() + 1;
        const int NameCol = FKind == TListKind::Birthdays ? HColName : JColName;
        if (Item->column() + 1 == NameCol && Row < static_cast<int>(RowSlots.size()) &&
            Grid->Cell(NameCol, Row).empty())
            RowSlots[static_cast<std::size_t>(Row)] = -1;
    });
    InstallListReminderMenu(this);
    connect(SaveButton, &TGradientButton::clicked, this, [this] { Save(); });
    connect(CloseButton, &TGradientButton::clicked, this, &QWidget::close);
}

void TListDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    CentreOnDesktop(this);
    if (Grid != nullptr)
        Grid->setFocus();
}

namespace {
// Return, Space, the menu key and Alt+Down, as combo boxes and pickers
// open; F2 edits the cell in place, as on every other cell.
bool OpensChooser(const QKeyEvent* Key) {
    const Qt::KeyboardModifiers Mods = Key->modifiers() & ~Qt::KeypadModifier;
    switch (Key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Menu:
        return Mods == Qt::NoModifier;
    case Qt::Key_Down:
        return Mods == Qt::AltModifier;
    default:
        return false;
    }
}
} // namespace

bool TListDialog::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Grid && Event->type() == QEvent::KeyPress && !Grid->Editing()) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        const int Col = Grid->CurrentCol(), Row = Grid->CurrentRow();
        if (Row >= 1 && ChooserCol(Col) && OpensChooser(Key)) {
            OpenChooserAt(Col, Row);
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TListDialog::keyPressEvent(QKeyEvent* Event) {
    // Escape is "Закрыть/Отмена", which asks nothing either. An open cell
    // editor takes Escape first and only drops its own text.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        Event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(Event);
}
