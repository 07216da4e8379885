#include "tagger/tagger_app.h"

#include "tagger/res/tagger_resources.h"
#include "tagger/tagger_dlg.h"

BOOL CTaggerApp::InitInstance() {
    Enable3dControlsStatic();
    RegisterTaggerResources();
    CTaggerDlg dlg;
    // A file named on the command line opens as if it had been dropped.
    if (!m_arguments.empty()) dlg.m_startFile = m_arguments.front();
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
