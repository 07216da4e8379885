// Commands 113 and 114 of the main window: the about box and the help page.
#include <filesystem>
#include <system_error>

#include "platform/shell/document_launcher.h"
#include "player/desktop/working_folder.h"
#include "player/window/player_dlg.h"

void CPlayerDlg::OnAbout() { m_aboutDlg.DoModal(); }

void CPlayerDlg::OnHelp() {
    // The current folder's page first, where the data files are too, so that a page of the
    // user's own wins; a player started from a shell after installing has none there, and gets
    // the installed one. No buffer bounds the path: a deep folder opens its page like any other.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    const std::string own = error ? std::string() : folder.string() + "/help/help.html";
    const std::string installed = ShippedHelpPage();
    if (!own.empty() && std::filesystem::exists(own, error)) LaunchDocument(own);
    else if (std::filesystem::exists(installed, error)) LaunchDocument(installed);
    else if (!own.empty()) LaunchDocument(own);  // the opener says that it is missing
}
