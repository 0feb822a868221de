#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Test discovery runs the binary at build time without CTest's environment,
// so a headless machine needs the offscreen platform chosen here.
int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
