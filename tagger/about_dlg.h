#pragma once

#include "platform/dialog.h"

// The about box: the icon, the version and the maker; OK closes it.
class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
};
