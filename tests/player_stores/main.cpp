// The stores show message boxes and the wait cursor, so the tests run with an application
// object, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "ondelle";
    char* qtArgv[] = {name, nullptr};
    int qtArgc = 1;
    QApplication application(qtArgc, qtArgv);
    CWinApp app(name);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
