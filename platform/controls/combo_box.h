#pragma once
// The drop-down list of the track chooser.

#include <string>

#include "platform/wnd.h"

// A drop-down list.
class CComboBox : public CWnd {
public:
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const;
    // CB_ERR when nothing is selected.
    int GetCurSel() const;
    // An index outside the list selects nothing; returns CB_ERR then.
    int SetCurSel(int index);
};
