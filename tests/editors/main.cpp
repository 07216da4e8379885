// The editors show message boxes and the wait cursor, so the tests run with an application object.
#include "platform/app.h"
#include "tests/support/qt_test_main.h"

const testsupport::QtTestProgram kQtTestProgram{"ondelle", [] {
    return std::shared_ptr<void>(std::make_shared<CWinApp>("ondelle"));
}};
