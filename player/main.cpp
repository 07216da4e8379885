#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "player_app.h"

CPlayerApp theApp;

namespace {

// The answers a Linux program gives without opening a window.
int PrintAndExit(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "ondelle: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    theApp.m_commandLine = ParsePlayerCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
    const PlayerCommandLine& line = theApp.m_commandLine;
    if (!line.error.empty()) {
        std::fprintf(stderr, "ondelle: %s\n%s", line.error.c_str(), kPlayerUsage);
        return 2;
    }
    if (line.help) return PrintAndExit(kPlayerUsage);
    if (line.version) return PrintAndExit("ondelle " ONDELLE_VERSION "\n");
    // Every argument is the player's own: the toolkit sees only the program's name, so that a file
    // named like one of its options is still a file. Its settings come from the environment.
    return AfxWinMain(argc > 0 ? 1 : 0, argv);
}
