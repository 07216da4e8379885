#pragma once
// "Edit Entry": one line in which the user retypes a text of the dictionary editor.

#include <string>

#include "platform/controls/edit.h"
#include "platform/dialog.h"

class CEditEntryDlg : public CDialog {
public:
    explicit CEditEntryDlg(CWnd* parent = nullptr);

    // Shows the text and runs the dialog. IDOK: `text` is what the line holds, whole (it may be
    // empty); IDCANCEL: `text` is as it was.
    virtual int EditText(std::string* text);

    std::string* m_text = nullptr;
    CEdit m_edit;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
