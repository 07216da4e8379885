#pragma once
// Loading and saving the player's data files ("default.alb", "default.dic") with the messages
// the user sees.

#include <string>
#include <vector>

// The file's bytes. A file that cannot be opened is reported and created empty (and gives no
// bytes); when it cannot be created either, the process ends with exit code 1.
std::string LoadDataFile(const std::string& name);

// Replaces the file with the bytes, whole or not at all ("Cannot open NAME" when not); then
// names the entries the bytes had to leave out, if any.
void SaveDataFile(const std::string& name, const std::string& bytes, const std::vector<std::string>& leftOut);
