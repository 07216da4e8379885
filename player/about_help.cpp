// Commands 113 and 114 of the main window: the about box and the help page.
#include <filesystem>
#include <system_error>

#include "player_dlg.h"
#include "shell/document_launcher.h"

void CPlayerDlg::OnAbout() { m_aboutDlg.DoModal(); }

void CPlayerDlg::OnHelp() {
    // The current folder, where the data files are too, not the program's folder. No buffer
    // bounds it: a deep folder opens its page like any other.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) return;  // the folder was removed under us: there is no page to open
    LaunchDocument(folder.string() + "/help/help.html");
}
