#include "player_app.h"

#include "player_dlg.h"

// The profile's application name is the program's own, "Ondelle", whatever the file is called.
CPlayerApp::CPlayerApp() : CWinApp("Ondelle") {}

BOOL CPlayerApp::InitInstance() {
    Enable3dControlsStatic();
    SetRegistryKey("Hollowmere");
    CPlayerDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
