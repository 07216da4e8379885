// The layer's tests need no application object of a program.
#include "tests/support/qt_test_main.h"

const testsupport::QtTestProgram kQtTestProgram{};
