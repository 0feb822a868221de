#include "planner/listdialog.h"

#include "controls/buttonstyles.h"
#include "controls/canvas.h"
#include "controls/gradientbutton.h"
#include "core/listsave.h"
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
    Grid->setGeometry(Layout.GridGeometry);
    QPalette GridPal = Grid->palette();
    GridPal.setColor(QPalette::Base, ToQColor(Layout.GridColor));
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
    connect(SaveButton, &TGradientButton::clicked, this, [this] { Save(); });
    connect(CloseButton, &TGradientButton::clicked, this, &QWidget::close);
}

void TListDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    CentreOnDesktop(this);
    if (Grid != nullptr)
        Grid->setFocus();
}

void TListDialog::keyPressEvent(QKeyEvent* Event) {
    // Escape would close the list and drop every unsaved edit; only the
    // buttons and the close box close it.
    if (Event->key() == Qt::Key_Escape) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}
