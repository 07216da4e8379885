#include "about_dlg.h"

#include <string>

#include "res/dialog_templates.h"
#include "res/maker.h"
#include "shell/document_launcher.h"

const MessageMap<CAboutDlg> CAboutDlg::kMessageMap{
    OnCommandId(IDC_ABOUT_URL, &CAboutDlg::OnUrl),
    OnCommandId(IDC_ABOUT_EMAIL, &CAboutDlg::OnEmail),
};

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(kAboutDialogTemplate, parent) {}

void CAboutDlg::OnUrl() { LaunchDocument(std::string(kMakerSite) + "/nav-files.html"); }

void CAboutDlg::OnEmail() { LaunchDocument(std::string("mailto:") + kMakerEmail + "?Subject=[Ondelle]"); }
