#include "listwindow.h"

#include "buttonstyles.h"
#include "canvas.h"
#include "vxcolorpanel.h"

#include <QRadioButton>
#include <algorithm>

QRadioButton* NewChooserRadio(QWidget* Parent, const char* Name, const char* Text, QRect Geometry) {
    auto* R = new QRadioButton(QString::fromUtf8(Text), Parent);
    R->setObjectName(Name);
    R->setFont(TFont().ToQFont());
    Geometry.setWidth(std::max(Geometry.width(), R->sizeHint().width()));
    R->setGeometry(Geometry);
    return R;
}

TVxColorPanel* NewChooserButton(QWidget* Parent, const char* Name, const char* Text, int Left,
                                int Top) {
    auto* B = new TVxColorPanel(Parent);
    B->setObjectName(Name);
    ApplyFlatGreyStyle(B);
    B->SetText(Text);
    B->setGeometry(Left, Top, 104, 24);
    return B;
}
