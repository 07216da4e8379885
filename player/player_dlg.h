#pragma once
// The skinned player's main window: owns the editors, the chooser, the WAVE reader and the skin;
// its start-up order and the settings it keeps between runs.

#include <array>
#include <string>

#include "dialog.h"
#include "controls/static_control.h"
#include "dictionary/dictionary_dlg.h"
#include "playlist/chooser_dlg.h"
#include "playlist/playlist_dlg.h"
#include "skin/skin_button.h"
#include "wave_info.h"

class CPlayerDlg : public CDialog {
public:
    CPlayerDlg();

    // The settings, read at start-up and written only by Close.
    void LoadSettings();
    void SaveSettings();
    // The titles of the album's tracks: a WAVE file's own name tag, else its dictionary name,
    // else its file name.
    void RebuildTitles();
    void CreateSkinControls();
    void LoadSkinBitmaps();
    // The skin button or display area with this id; any other id is a programming error and
    // ends the program.
    CSkinButton& Button(int id);

    int m_windowX = 0, m_windowY = 0;
    int m_playX = 0, m_playY = 0;
    std::string m_tagName;
    CPlaylistDlg m_playlistDlg;
    CDictionaryDlg m_dictionaryDlg;
    CChooserDlg m_chooserDlg;
    WaveInfo m_waveInfo;
    std::array<CSkinButton, 17> m_buttons;  // in the order of kSkinButtons
    CStatic m_titleStrip, m_textDisplay, m_timeDisplay, m_positionBar;
    HICON m_hIcon = nullptr;

protected:
    BOOL OnInitDialog() override;
    // Enter, Escape and the system's close request leave the player open.
    void OnOK() override {}
    void OnCancel() override {}
    const MessageMapBase* GetMessageMap() const override { return &kMessageMap; }
    void OnClose();

private:
    CStatic& Area(int id);
    static const MessageMap<CPlayerDlg> kMessageMap;
};
