#include "about_dlg.h"

#include "res/tagger_resources.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(kAboutDialogTemplate, parent) {}
