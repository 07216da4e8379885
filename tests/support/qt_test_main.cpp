#include "qt_test_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Qt sees the program's name only: the test runner's flags are not the program's arguments.
    char* qtArgv[] = {const_cast<char*>(kQtTestProgram.name ? kQtTestProgram.name : argv[0]), nullptr};
    int qtArgc = 1;
    QApplication application(qtArgc, qtArgv);
    int result = 0;
    {
        const std::shared_ptr<void> program = kQtTestProgram.start ? kQtTestProgram.start() : nullptr;
        result = RUN_ALL_TESTS();
    }
    return result;
}
