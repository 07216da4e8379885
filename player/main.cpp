#include <cstdio>
#include <string>
#include <vector>

#include "player/player_app.h"

CPlayerApp theApp;

int main(int argc, char** argv) {
    theApp.m_commandLine = ParsePlayerCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
    const PlayerCommandLine& line = theApp.m_commandLine;
    if (!line.error.empty()) {
        std::fprintf(stderr, "ondelle: %s\n%s", line.error.c_str(), kPlayerUsage);
        return 2;
    }
    if (line.help) return PrintAndExit("ondelle", kPlayerUsage);
    if (line.version) return PrintAndExit("ondelle", "ondelle " ONDELLE_VERSION "\n");
    // Every argument is the player's own: the toolkit sees only the program's name, so that a file
    // named like one of its options is still a file. Its settings come from the environment.
    return AfxWinMain(argc > 0 ? 1 : 0, argv);
}
