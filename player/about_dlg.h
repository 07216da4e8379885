#pragma once
// The about box (template 233): the icon, the version, the maker, and two buttons that open the
// maker's web page and a new e-mail to the maker. The links leave the box open; OK and Escape
// close it.

#include "platform/dialog.h"

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);

    // Button 1015: the maker's page of files.
    void OnUrl();
    // Button 1016: a new e-mail to the maker, its subject filled in.
    void OnEmail();

protected:
    const MessageMapBase* GetMessageMap() const override { return &kMessageMap; }

private:
    static const MessageMap<CAboutDlg> kMessageMap;
};
