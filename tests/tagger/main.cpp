// The tag editor's application object, named after the started program as for pravik itself.
#include "tagger/tagger_app.h"
#include "tests/support/qt_test_main.h"

const testsupport::QtTestProgram kQtTestProgram{"pravik", [] {
    auto tagger = std::make_shared<CTaggerApp>();
    tagger->m_pszAppName = "pravik";
    return std::shared_ptr<void>(tagger);
}};
