#pragma once
// The player's command line: ondelle [--data-folder] [--new-instance] [FILE-OR-FOLDER...], --help,
// --version.

#include <string>
#include <vector>

struct PlayerCommandLine {
    bool help = false;
    bool version = false;
    // Work in the player's folder under the user's data folder (how the desktop menu starts it),
    // not in the current folder.
    bool dataFolder = false;
    // Start a player of its own even when one already runs for this user.
    bool newInstance = false;
    // Files and folders to hand to the main window as a drop, made absolute: the drop road keeps
    // full paths, and the working folder may change before they are used.
    std::vector<std::string> paths;
    // Set for an option the player does not know; nothing else is then to be trusted.
    std::string error;
};

// args: the arguments after the program's name. A lone "--" ends the options.
PlayerCommandLine ParsePlayerCommandLine(const std::vector<std::string>& args);

extern const char kPlayerUsage[];
