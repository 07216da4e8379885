#pragma once
// The one main() of the suites that need Qt widgets: the offscreen platform, one QApplication
// started under the program's name, what the suite must keep alive around its tests (the
// program's application object), then every test. A suite links qt_test_main and defines
// kQtTestProgram once.

#include <memory>

namespace testsupport {

struct QtTestProgram {
    // The started program's name as the application sees it; null keeps the test's own.
    const char* name = nullptr;
    // Called once the QApplication exists; what it returns is released after the last test.
    std::shared_ptr<void> (*start)() = nullptr;
};

}  // namespace testsupport

extern const testsupport::QtTestProgram kQtTestProgram;
