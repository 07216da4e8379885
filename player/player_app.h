#pragma once

#include "app.h"

// The player's application object: names the profile key and runs the skinned main window.
class CPlayerApp : public CWinApp {
public:
    CPlayerApp();
    BOOL InitInstance() override;
};
