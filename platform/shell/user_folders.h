#pragma once
// Folders the desktop gives a program: its own, and the user's folder for programs' data.

#include <string>

// The folder that holds the running program's file.
std::string GetProgramFolder();
// The user's data folder ($XDG_DATA_HOME, else ~/.local/share on Linux); empty when there is none.
std::string GetUserDataFolder();
