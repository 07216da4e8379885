#pragma once
// Where the player keeps its data files when the desktop menu starts it.

#include <string>

// The player's folder under the user's data folder: ".../ondelle"; empty when there is none.
std::string PlayerDataFolder();

// Makes the player's data folder the current folder. On first use it creates the folder with the
// two data files, empty; it copies the shipped help page in when the folder has none or one older
// than the shipped page (a page edited since is kept). When the folder cannot be made or entered,
// says why on standard error and leaves the current folder as it was.
bool EnterPlayerDataFolder(const std::string& shippedHelpPage);

// The help page that comes with the program: in share/ondelle/help beside its bin folder, in the
// build tree as in the installed one.
std::string ShippedHelpPage();
