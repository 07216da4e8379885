/*
 * Binds the about box to its dialog template; CDialog supplies the behaviour.
 */
#include "tagger/about_dlg.h"

#include "tagger/res/tagger_resources.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(kAboutDialogTemplate, parent) {}
