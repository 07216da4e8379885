// The layer's tests need no application object of a program.
#include "qt_test_main.h"

const testsupport::QtTestProgram kQtTestProgram{};
