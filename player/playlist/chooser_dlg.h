#pragma once
// Keeper of the display titles and the current track; and the small popup whose drop-down list
// jumps to a track by its title.

#include <string>
#include <vector>

#include "platform/controls/combo_box.h"
#include "platform/dialog.h"

class CChooserDlg : public CDialog {
public:
    explicit CChooserDlg(CWnd* parent = nullptr);

    int GetCurrent() const { return m_current; }
    void SetCurrent(int index) { m_current = index; }
    int GetTitleCount() const { return int(m_titles.size()); }
    // "" when there are no titles.
    std::string GetCurrentTitle() const;
    // m_current keeps its value.
    void ClearTitles() { m_titles.clear(); }
    void AddTitle(const std::string& text) { m_titles.push_back(text); }

    std::vector<std::string> m_titles;
    int m_current = 0;
    CComboBox m_combo;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    const MessageMapBase* GetMessageMap() const override { return &kMessageMap; }
    void OnSelEndOk();

private:
    static const MessageMap<CChooserDlg> kMessageMap;
};
