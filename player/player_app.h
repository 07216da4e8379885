#pragma once

#include "platform/app.h"
#include "player/desktop/command_line.h"

// The player's application object: names the profile key and runs the skinned main window.
class CPlayerApp : public CWinApp {
public:
    CPlayerApp();
    BOOL InitInstance() override;

    // What main() read from the command line before the toolkit started.
    PlayerCommandLine m_commandLine;
};
