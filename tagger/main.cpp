/*
 * Answers -h, --help and --version as text and exits; any other command line goes on to
 * AfxWinMain. Only the first argument is compared, so a file name followed by --help still reaches
 * AfxWinMain.
 */
#include <string>

#include "tagger/tagger_app.h"

CTaggerApp theApp;

namespace {

const char kUsage[] =
    "usage: pravik [FILE]\n"
    "Shows the format and the INFO tags of a WAVE file, dropped on the window or named here,\n"
    "and saves the edited artist, name, genre, copyright and source into the file.\n"
    "  -h, --help     show this text and exit\n"
    "      --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string first = argv[1];
        if (first == "-h" || first == "--help") return PrintAndExit("pravik", kUsage);
        if (first == "--version") return PrintAndExit("pravik", "pravik " PRAVIK_VERSION " (ondelle " ONDELLE_VERSION ")\n");
    }
    return AfxWinMain(argc, argv);
}
