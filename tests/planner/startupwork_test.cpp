#include "mainu.h"
#include "startupwork.h"

#include <gtest/gtest.h>

namespace {

void ExpectBlank(const QImage& Picture, int Width, int Height) {
    ASSERT_EQ(Picture.size(), QSize(Width, Height));
    const QRgb Colour = ToQColor(MainColor).rgb();
    for (const QPoint P : {QPoint(0, 0), QPoint(Width - 1, Height - 1), QPoint(Width / 2, 7)})
        EXPECT_EQ(Picture.pixel(P), Colour) << P.x() << "," << P.y();
}

// The pictures made ahead go out once each; a second request for a size, or
// a size nobody made, gets a new picture, blank all the same.
TEST(StartUpWork, HandsOverEachPanePictureOnce) {
    TStartUpWork Work;
    Work.AppReady();
    for (const int Height : {PaneHeightJ, PaneHeightH}) {
        const QImage First = BlankPanePicture(PaneWidth, Height);
        ExpectBlank(First, PaneWidth, Height);
        const QImage Second = BlankPanePicture(PaneWidth, Height);
        ExpectBlank(Second, PaneWidth, Height);
        EXPECT_NE(First.constBits(), Second.constBits());
    }
    ExpectBlank(BlankPanePicture(40, 30), 40, 30);
}

} // namespace
