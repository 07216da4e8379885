/*
 * Fills the popup's combo box from the kept titles each time it opens, and on a finished selection
 * copies the combo's index to m_current before closing with IDOK.
 */
#include "player/playlist/chooser_dlg.h"

#include "player/res/dialog_templates.h"

const MessageMap<CChooserDlg> CChooserDlg::kMessageMap{
    OnNotifyCode(IDC_CHOOSER_COMBO, CBN_SELENDOK, &CChooserDlg::OnSelEndOk),
};

CChooserDlg::CChooserDlg(CWnd* parent) : CDialog(kChooserDialogTemplate, parent) {}

std::string CChooserDlg::GetCurrentTitle() const {
    // m_current survives ClearTitles, so it may lie past the end of a shorter list.
    if (m_titles.empty() || m_current < 0 || m_current >= int(m_titles.size())) return "";
    return m_titles[size_t(m_current)];
}

void CChooserDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_CHOOSER_COMBO, m_combo); }

BOOL CChooserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_combo.ResetContent();
    for (const std::string& title : m_titles) m_combo.AddString(title);
    m_combo.SetCurSel(m_current);
    return TRUE;
}

void CChooserDlg::OnSelEndOk() {
    m_current = m_combo.GetCurSel();
    EndDialog(IDOK);
}
