// GUI tests run on the offscreen platform, with one application object for all of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tagger_app.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The application's name comes from the started program, as for pravik itself.
    static char name[] = "pravik";
    char* qtArgv[] = {name, nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    CTaggerApp tagger;
    tagger.m_pszAppName = name;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
