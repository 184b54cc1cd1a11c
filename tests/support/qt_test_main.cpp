#include <gtest/gtest.h>

#include <QApplication>

// UI tests run against an offscreen QApplication shared by every test of the program.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
