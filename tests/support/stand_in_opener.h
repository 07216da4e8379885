#pragma once
// A stand-in for the desktop's opener (xdg-open), first on PATH while it lives: every start
// records its arguments, byte for byte, and the process it was started from.

#include <string>
#include <vector>

#include "wav_builder.h"

namespace testsupport {

struct OpenerCall {
    std::vector<std::string> args;
    long parentPid = 0;           // the opener's parent while it ran
    // "free": not held; "released": held, then let go by the test; "timeout": held until it
    // gave up after 10 s.
    std::string hold;
    // Where the opener's open descriptors lead, one a line.
    std::string openFiles;
};

class StandInOpener {
public:
    StandInOpener();
    ~StandInOpener();
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // From now on a started opener waits (up to 10 s) until Release before it records.
    void Hold();
    void Release();
    // Waits up to 10 s until an opener has started; false if none did.
    bool WaitForStart() const;
    // The calls recorded so far, in the order they ended; waits up to 10 s for `count` of them.
    std::vector<OpenerCall> WaitForCalls(size_t count);
    // The calls recorded so far, without waiting.
    std::vector<OpenerCall> Calls() const;

private:
    testwav::TempDir m_dir;
    std::string m_oldPath;
};

}  // namespace testsupport
