#pragma once
// The desktop's document starter: opens a file, a web page or a "mailto:" address with the
// program the user's desktop associates with it.

#include <string>

// Starts the desktop's opener (xdg-open) detached, with target as its one argument and no shell
// in between, so blanks, quotes and ";" reach it as they are. Returns at once: nothing waits for
// the opener, nothing is reported back (an opener that is missing or fails is not told), and no
// child process is left for the program to collect.
void LaunchDocument(std::string target);
