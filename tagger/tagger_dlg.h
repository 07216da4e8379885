#pragma once
// The tag editor's window: a WAVE file dropped on it shows its name, format and five INFO tags;
// Save writes the tags back into the file.

#include <array>
#include <string>

#include "platform/controls/edit.h"
#include "platform/controls/static_control.h"
#include "platform/dialog.h"
#include "wavemeta/wave_info.h"

class CTaggerDlg : public CDialog {
public:
    explicit CTaggerDlg(CWnd* parent = nullptr);

    int m_bFileOpen = FALSE;
    std::string m_tagText;
    WaveInfo m_wave;
    CStatic m_staticFileName;
    CStatic m_staticFormat;
    CStatic m_staticSampleRate;
    CStatic m_staticBits;
    CStatic m_staticChannels;
    CStatic m_staticDataRate;
    CEdit m_editArtist;
    CEdit m_editName;
    CEdit m_editGenre;
    CEdit m_editCopyright;
    CEdit m_editSource;
    HICON m_hIcon = nullptr;
    // A file to open once the window shows, as if dropped (the command line's).
    std::string m_startFile;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Enter and Escape leave the window open.
    void OnOK() override {}
    void OnCancel() override {}
    const MessageMapBase* GetMessageMap() const override { return &kMessageMap; }

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnDropFiles(HDROP drop);
    void OnSave();
    void OnFileOpen();
    void OnClose();

private:
    void CloseFile();
    // Writes the boxes into the file; false, after telling the user, when that fails.
    bool SaveTags();
    // Before the open file is left: when boxes were edited since the last load or save, asks
    // whether to save them first. False when the user chose to stay, or the save failed.
    bool SaveEditsFirst();
    void RememberShownTags();

    // What the five boxes held when the file was loaded or last saved.
    std::array<std::string, 5> m_shownTags;
    static const MessageMap<CTaggerDlg> kMessageMap;
};
