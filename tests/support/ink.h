#pragma once
// Whether a text is drawn whole: the dark pixels (ink) of a text inside its
// cell or label, against the ink of the same text drawn with room to spare.
// A cut letter or line has less ink.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

inline int Ink(const QImage& Image, const QRect& Area) {
    int N = 0;
    const QRect R = Area.intersected(Image.rect());
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            N += qGray(Image.pixel(X, Y)) < 110;
    return N;
}

// Width 0: one line; otherwise wrapped at word boundaries to that width. The
// colours are those of the control, which decide the edge pixels' darkness.
inline int TextInk(const QString& Text, const QFont& Font, int Width = 0, QColor Back = Qt::white,
                   QColor Pen = Qt::black) {
    QImage I(2000, 400, QImage::Format_RGB32);
    I.fill(Back);
    QPainter P(&I);
    P.setFont(Font);
    P.setPen(Pen);
    if (Width > 0)
        P.drawText(QRect(0, 0, Width, 400), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Text);
    else
        P.drawText(QRect(0, 0, 2000, 400), Qt::AlignLeft | Qt::AlignTop, Text);
    P.end();
    return Ink(I, I.rect());
}
