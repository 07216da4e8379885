/*
 * Turns the arguments into a PlayerCommandLine in one pass, without printing or starting anything.
 * Options and paths may be mixed until a lone "--". Each relative path is resolved against the
 * folder that is current at that moment, so parsing has to come before any change of the working
 * folder.
 */
#include "player/desktop/command_line.h"

#include <filesystem>
#include <system_error>

const char kPlayerUsage[] =
    "usage: ondelle [--data-folder] [--new-instance] [FILE-OR-FOLDER...]\n"
    "The skinned media player. Files and folders named here open in the Playlist Editor, as if\n"
    "dropped on the player; when a player already runs for this user, they open in that one.\n"
    "The album (default.alb), the dictionary (default.dic) and the help page (help/help.html)\n"
    "are kept in the current folder.\n"
    "      --data-folder  work in the player's folder under the user's data folder\n"
    "                     ($XDG_DATA_HOME/ondelle), as the desktop menu starts it\n"
    "      --new-instance start a player of its own, even when one runs already\n"
    "  -h, --help         show this text and exit\n"
    "      --version      show the version and exit\n";

namespace {

std::string Absolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // When no absolute form can be made, the path goes on as it was typed.
    if (error) return path;
    // "./a.wav" and "music/" read as the plain full path a drop would give. ".." stays: through a
    // link to a folder it names another place than the text before it suggests.
    std::filesystem::path plain;
    // A trailing slash yields an empty last part, so "/m/./music/" becomes "/m/music".
    for (const std::filesystem::path& part : full)
        if (part != "." && !part.empty()) plain /= part;
    return plain.string();
}

}  // namespace

PlayerCommandLine ParsePlayerCommandLine(const std::vector<std::string>& args) {
    PlayerCommandLine line;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            line.help = true;
        } else if (options && arg == "--version") {
            line.version = true;
        } else if (options && arg == "--data-folder") {
            line.dataFolder = true;
        } else if (options && arg == "--new-instance") {
            line.newInstance = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not get here and counts as a path. Parsing stops at once, so fields
            // set by earlier arguments stay filled beside the error.
            line.error = "unknown option '" + arg + "'";
            return line;
        } else if (!arg.empty()) {
            // After "--" a name such as "-a.wav" arrives here too; empty arguments are dropped.
            line.paths.push_back(Absolute(arg));
        }
    }
    return line;
}
