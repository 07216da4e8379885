#include "player/player_app.h"

#include "platform/media/media_engine.h"
#include "platform/shell/media_player_service.h"
#include "player/desktop/working_folder.h"
#include "player/window/player_dlg.h"

// The profile's application name is the program's own, "Ondelle", whatever the file is called.
CPlayerApp::CPlayerApp() : CWinApp("Ondelle") {}

BOOL CPlayerApp::InitInstance() {
    // One player per desktop: a second start hands what it was given to the running one. Started
    // from a shell, it asks while it makes its window, which shows only if no player answered; the
    // data folder is entered only by a player that stays.
    if (!m_commandLine.newInstance) {
        if (!m_commandLine.dataFolder)
            HandToRunningPlayerBeforeShowing(kPlayerBusName, m_commandLine.paths);
        else if (HandToRunningPlayer(kPlayerBusName, m_commandLine.paths))
            return FALSE;
    }
    // The engine's library loads while the album is read; not before the application object,
    // whose own plugins would wait for the loader behind it.
    PreloadMediaEngine();
    Enable3dControlsStatic();
    SetRegistryKey("Hollowmere");
    // Started from a shell the player works where the shell is; from the desktop menu, in a
    // folder of its own that outlives the session's current folder.
    if (m_commandLine.dataFolder) EnterPlayerDataFolder(ShippedHelpPage());
    CPlayerDlg dlg;
    // The album's files are read while the window is made and shown.
    dlg.ReadTitlesAhead();
    dlg.SetStartFiles(m_commandLine.paths);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
