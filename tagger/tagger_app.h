#pragma once

#include "platform/app.h"

// The tag editor's application object: runs the main window modally; keeps no settings.
class CTaggerApp : public CWinApp {
public:
    BOOL InitInstance() override;
};
