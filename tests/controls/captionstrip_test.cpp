/*
 * Tests TCaptionStrip by grabbing it to an image and sampling pixels. They cover the default 104 x
 * 24 strip with its frame and two-part fill, the plain fill when the colour count is out of range,
 * a six-colour horizontal gradient, when the working colour copy is refreshed, caption placement,
 * a wide frame, that a hidden strip emits no painting signal, and the button that a mouse press
 * reports.
 */
#include "controls/captionstrip.h"
#include "tests/controls/pixels.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(CaptionStrip, DefaultStripRowsAndFrame) {
    TCaptionStrip P;
    P.setObjectName("CaptionStrip1");
    const QImage I = Grab(P);
    for (QPoint At : {QPoint(0, 0), QPoint(103, 0), QPoint(0, 23), QPoint(103, 23), QPoint(60, 23)})
        EXPECT_EQ(Px(I, At.x(), At.y()), clBlue);
    // Column 2 samples the fill from top to bottom: 138 at row 1 rising to 255 at row 12, then 243
    // at row 13 falling to 139 at row 22.
    EXPECT_EQ(Px(I, 2, 1), Grey(138));
    EXPECT_EQ(Px(I, 2, 12), Grey(255));
    EXPECT_EQ(Px(I, 2, 13), Grey(243));
    EXPECT_EQ(Px(I, 2, 22), Grey(139));
    EXPECT_EQ(P.Caption(), "CaptionStrip1");
}

TEST(CaptionStrip, ColorsOutsideOneToSixIsAPlainFill) {
    // Counts 0 and 1, and 7 and 255 above six colours, all give one solid fill in Colors[0] across
    // rows 1 to 22.
    for (int N : {0, 1, 7, 255}) {
        TCaptionStrip P;
        P.setObjectName("P");
        TGradientColors G;
        G.Colors[0] = clRed;
        G.Count = N;
        P.SetGradient(G);
        const QImage I = Grab(P);
        for (int Y = 1; Y <= 22; ++Y)
            EXPECT_EQ(Px(I, 2, Y), clRed) << N << " row " << Y;
    }
}

TEST(CaptionStrip, HorizontalGradientWithSixColours) {
    TCaptionStrip P;
    P.setObjectName("P");
    P.resize(101, 24);
    P.SetGradient({{clRed, clLime, clBlue, clYellow, clAqua, clFuchsia}, true});
    P.Pen().Color = clBlack;
    const QImage I = Grab(P);
    // Band width 20: columns 0, 20, 40, 60, 80 start the bands, 100 ends the last.
    EXPECT_EQ(Px(I, 20, 1), clLime);
    EXPECT_EQ(Px(I, 40, 1), clBlue);
    EXPECT_EQ(Px(I, 80, 1), clAqua);
    // Column 99 is 19 of 20 steps from aqua toward fuchsia; red 255 * 19 / 20 = 242.25 and green
    // 255 / 20 = 12.75 match 242 and 12 when truncated.
    EXPECT_EQ(Px(I, 99, 1), RGBToColor(242, 12, 255));
}

TEST(CaptionStrip, WorkingColoursAreRefreshedAtEveryPaint) {
    TCaptionStrip P;
    P.setObjectName("P");
    Grab(P);
    TGradientColors G = P.Gradient();
    G.Colors[1] = clRed;
    P.SetGradient(G);
    // SetGradient stores the gradient only; the working colours keep their earlier value, white
    // here, until the next paint copies them in.
    EXPECT_EQ(P.GradColor()[1], clWhite);
    const QImage I = Grab(P);
    EXPECT_EQ(P.GradColor()[1], clRed);
    EXPECT_EQ(Px(I, 2, 12), clRed);
}

TEST(CaptionStrip, CaptionPlacement) {
    TCaptionStrip P;
    P.setObjectName("P");
    P.SetCaption("Дела");
    P.SetAligment(paLeft);
    // The left offset grows with the pen: 3 with the default pen, 5 with a width of 3.
    EXPECT_EQ(P.CaptionPos().x(), 3);
    P.Pen().Width = 3;
    EXPECT_EQ(P.CaptionPos().x(), 5);

    // A separate canvas with the strip's font measures the caption as the strip does, so the
    // expected centre follows the font.
    TCanvas M;
    M.Font = P.Font();
    P.SetAligment(paCenter);
    EXPECT_EQ(P.CaptionPos(),
              QPoint((104 - M.TextWidth("Дела")) / 2, (24 - M.TextHeight("Дела")) / 2));
    // Too wide for the strip: starts left of it (division truncates toward zero).
    const std::string Long(60, 'W');
    P.SetCaption(Long);
    const int Tw = M.TextWidth(QString::fromStdString(Long));
    ASSERT_GT(Tw, 104);
    EXPECT_EQ(P.CaptionPos().x(), (104 - Tw) / 2);
    EXPECT_LT(P.CaptionPos().x(), 0);
}

TEST(CaptionStrip, WidePenFrame) {
    TCaptionStrip P;
    P.setObjectName("P");
    P.Pen().Width = 3;
    P.Pen().Color = clRed;
    const QImage I = Grab(P);
    EXPECT_EQ(Px(I, 1, 12), clRed);
    EXPECT_NE(Px(I, 2, 12), clRed);
    EXPECT_EQ(Px(I, 102, 12), clRed);
    EXPECT_EQ(Px(I, 20, 1), clRed);
    EXPECT_NE(Px(I, 20, 2), clRed);
}

TEST(CaptionStrip, HiddenStripIsNotPainted) {
    QWidget Host;
    Host.resize(200, 60);
    // Host is the parent, so it owns and deletes the strip.
    auto* P = new TCaptionStrip(&Host);
    P->setObjectName("P");
    // The strip is hidden before the host is shown, so nothing may emit painting until show()
    // below.
    QSignalSpy Paints(P, &TCaptionStrip::painting);
    P->hide();
    Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
    // repaint() paints the host at once and processEvents() flushes any pending paint events, so a
    // count of 0 means the hidden strip was skipped.
    Host.repaint();
    QApplication::processEvents();
    EXPECT_EQ(Paints.count(), 0);
    P->show();
    P->repaint();
    EXPECT_GE(Paints.count(), 1);
}

TEST(CaptionStrip, MouseDownReportsTheButton) {
    TCaptionStrip P;
    P.setObjectName("P");
    QSignalSpy Downs(&P, &TCaptionStrip::mouseDown);
    // A right press at (4, 6): the first signal argument must be the button and the third the x
    // position, 4.
    QTest::mousePress(&P, Qt::RightButton, {}, QPoint(4, 6));
    ASSERT_EQ(Downs.count(), 1);
    EXPECT_EQ(Downs.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(Downs.at(0).at(2).toInt(), 4);
}

} // namespace
