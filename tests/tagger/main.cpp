// The tag editor's application object, named after the started program as for pravik itself.
#include "qt_test_main.h"
#include "tagger_app.h"

const testsupport::QtTestProgram kQtTestProgram{"pravik", [] {
    auto tagger = std::make_shared<CTaggerApp>();
    tagger->m_pszAppName = "pravik";
    return std::shared_ptr<void>(tagger);
}};
