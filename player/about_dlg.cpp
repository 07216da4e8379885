/*
 * Ties two button ids to handlers that pass an address to LaunchDocument: a web page, or a mailto
 * link whose query presets the subject. Neither handler ends the dialog.
 */
#include "player/about_dlg.h"

#include <string>

#include "platform/shell/document_launcher.h"
#include "player/res/dialog_templates.h"
#include "player/res/maker.h"

const MessageMap<CAboutDlg> CAboutDlg::kMessageMap{
    OnCommandId(IDC_ABOUT_URL, &CAboutDlg::OnUrl),
    OnCommandId(IDC_ABOUT_EMAIL, &CAboutDlg::OnEmail),
};

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(kAboutDialogTemplate, parent) {}

void CAboutDlg::OnUrl() { LaunchDocument(std::string(kMakerSite) + "/nav-files.html"); }

void CAboutDlg::OnEmail() { LaunchDocument(std::string("mailto:") + kMakerEmail + "?Subject=[Ondelle]"); }
