// The media window's tests: the real engine, offscreen, without a sound device.
#include <cstdlib>

#include "tests/support/qt_test_main.h"

const testsupport::QtTestProgram kQtTestProgram{nullptr, [] {
    setenv("ONDELLE_AUDIO_OUT", "null", 0);
    return std::shared_ptr<void>();
}};
