#pragma once

#include <string>

class CWnd;

// Asks for one existing file to open; filter in the form "WAVE files (*.wav *.WAV)".
// Empty when the user cancels.
std::string PromptForOpenFile(CWnd* owner, const std::string& title, const std::string& filter);
