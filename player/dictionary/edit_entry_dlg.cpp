#include "player/dictionary/edit_entry_dlg.h"

#include "player/res/dialog_templates.h"

CEditEntryDlg::CEditEntryDlg(CWnd* parent) : CDialog(kEditEntryDialogTemplate, parent) {}

int CEditEntryDlg::EditText(std::string* text) {
    m_text = text;
    return DoModal();
}

void CEditEntryDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_ENTRY_EDIT, m_edit); }

BOOL CEditEntryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_edit.SetWindowText(m_text ? *m_text : std::string());
    m_edit.SetFocus();
    return FALSE;  // the focus stays in the line
}

void CEditEntryDlg::OnOK() {
    // The whole text: a name cut short here would no longer be the file's.
    if (m_text) *m_text = m_edit.GetWindowText();
    EndDialog(IDOK);
}
