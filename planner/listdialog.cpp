#include "planner/listdialog.h"

#include "controls/buttonstyles.h"
#include "controls/canvas.h"
#include "platform/windowservices.h"
#include "core/listsave.h"
#include "planner/stringgrid.h"
#include "controls/gradientbutton.h"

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

    StringGrid1 = new TStringGrid(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setGeometry(Layout.GridGeometry);
    QPalette GridPal = StringGrid1->palette();
    GridPal.setColor(QPalette::Base, ToQColor(Layout.GridColor));
    StringGrid1->setPalette(GridPal);
    StringGrid1->SetColCount(Layout.ColCount);
    StringGrid1->SetRowCount(ListRowCount);
    int Col = 0;
    for (const int Width : Layout.ColWidths)
        StringGrid1->SetColWidth(Col++, Width);

    VxColorPanel1 = NewGreyButton(this, "VxColorPanel1", "Сохранить", Layout.SaveLeft, 272,
                                  ApplyFramedGreyStyle);
    VxColorPanel2 = NewGreyButton(this, "VxColorPanel2", "Закрыть/Отмена", Layout.CloseLeft, 272,
                                  ApplyFramedGreyStyle);
    QWidget::setTabOrder(StringGrid1, VxColorPanel1);
    QWidget::setTabOrder(VxColorPanel1, VxColorPanel2);
}

void TListDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    CentreOnDesktop(this);
    if (StringGrid1 != nullptr)
        StringGrid1->setFocus();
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
