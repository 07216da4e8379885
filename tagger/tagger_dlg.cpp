#include "tagger/tagger_dlg.h"

#include "platform/drop.h"
#include "platform/file_prompt.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/tool_tip.h"
#include "tagger/about_dlg.h"
#include "tagger/res/tagger_resources.h"

namespace {

const char kOpenError[] = "Error opening file\nMust be a WAVE file\nMust not be write-protected";

struct TagBox {
    CEdit CTaggerDlg::*edit;
    uint32_t id;
};

// The five edited tags, in the order they are shown and saved.
constexpr TagBox kTagBoxes[] = {
    {&CTaggerDlg::m_editArtist, FourCC("IART")},    {&CTaggerDlg::m_editName, FourCC("INAM")},
    {&CTaggerDlg::m_editGenre, FourCC("IGNR")},     {&CTaggerDlg::m_editCopyright, FourCC("ICOP")},
    {&CTaggerDlg::m_editSource, FourCC("ISRC")},
};

}  // namespace

const MessageMap<CTaggerDlg> CTaggerDlg::kMessageMap{
    OnSysCommandMsg(&CTaggerDlg::OnSysCommand),
    OnDropFilesMsg(&CTaggerDlg::OnDropFiles),
    OnCommandId(IDC_SAVE, &CTaggerDlg::OnSave),
    OnCommandId(ID_FILE_OPEN, &CTaggerDlg::OnFileOpen),
    OnCloseMsg(&CTaggerDlg::OnClose),
};

CTaggerDlg::CTaggerDlg(CWnd* parent) : CDialog(kTaggerDialogTemplate, parent) {
    m_hIcon = LoadIconResource(IDR_MAINFRAME);
}

void CTaggerDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_FILENAME, m_staticFileName);
    DDX_Control(dx, IDC_FORMAT, m_staticFormat);
    DDX_Control(dx, IDC_SAMPLERATE, m_staticSampleRate);
    DDX_Control(dx, IDC_BITS, m_staticBits);
    DDX_Control(dx, IDC_CHANNELS, m_staticChannels);
    DDX_Control(dx, IDC_DATARATE, m_staticDataRate);
    DDX_Control(dx, IDC_ARTIST, m_editArtist);
    DDX_Control(dx, IDC_NAME, m_editName);
    DDX_Control(dx, IDC_GENRE, m_editGenre);
    DDX_Control(dx, IDC_COPYRIGHT, m_editCopyright);
    DDX_Control(dx, IDC_SOURCE, m_editSource);
}

BOOL CTaggerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::string about = LoadStringResource(IDS_ABOUTBOX);
    if (!about.empty()) {
        CMenu* menu = GetSystemMenu(FALSE);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about.c_str());
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    DragAcceptFiles(TRUE);
    m_bFileOpen = FALSE;
    m_wave.SetMode(WaveInfo::kReadWrite);
    if (!m_startFile.empty()) PostDropFiles({m_startFile});
    return TRUE;
}

void CTaggerDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    DefaultHandling({MessageKind::SysCommand, int(nID), 0, nullptr, lParam});
}

void CTaggerDlg::CloseFile() {
    if (!m_bFileOpen) return;
    m_bFileOpen = FALSE;
    SetWindowText(kTaggerDialogTemplate.caption);
    // The moment saved tags reach the disk: a failure here loses them, so it is not kept quiet.
    if (!m_wave.Close()) MessageBox("Error saving file\n" + m_wave.LastError());
}

void CTaggerDlg::RememberShownTags() {
    for (size_t i = 0; i < std::size(kTagBoxes); ++i) m_shownTags[i] = (this->*kTagBoxes[i].edit).GetWindowText();
}

bool CTaggerDlg::SaveEditsFirst() {
    if (!m_bFileOpen) return true;
    bool edited = false;
    for (size_t i = 0; i < std::size(kTagBoxes); ++i)
        edited = edited || (this->*kTagBoxes[i].edit).GetWindowText() != m_shownTags[i];
    if (!edited) return true;
    switch (MessageBox("The tags of " + m_wave.m_fileName + " were edited.\nSave the changes?", nullptr,
                       MB_YESNOCANCEL | MB_ICONWARNING)) {
        case IDYES: return SaveTags();
        case IDNO: return true;
        default: return false;
    }
}

void CTaggerDlg::OnDropFiles(HDROP drop) {
    if (!SaveEditsFirst()) {
        DragFinish(drop);
        return;
    }
    CloseFile();
    std::string path;
    DragQueryFile(drop, 0, &path);
    DragFinish(drop);
    if (!m_wave.Open(path)) {
        MessageBox(kOpenError);
        return;
    }
    m_wave.Parse();
    // A name that ends in "wav" does not make a WAVE file: its "format" would be whatever bytes
    // stand where a header would, and nothing could be saved into it.
    if (!m_wave.IsRiffWave()) {
        m_wave.Close();
        MessageBox(kOpenError);
        return;
    }
    m_bFileOpen = TRUE;
    SetWindowText(m_wave.m_fileName + " - " + kTaggerDialogTemplate.caption);
    m_staticFileName.SetWindowText(m_wave.m_fileName);
    // The name field shows the file name only; where the file is, the pointer tells.
    SetToolTipText(m_staticFileName, path);
    m_staticFormat.SetWindowText(m_wave.m_formatName);
    m_staticSampleRate.SetWindowText(m_wave.m_sampleRateDesc);
    m_staticBits.SetWindowText(m_wave.m_bitsDesc);
    m_staticChannels.SetWindowText(m_wave.m_channelsDesc);
    m_staticDataRate.SetWindowText(m_wave.m_dataRateDesc);
    for (const TagBox& box : kTagBoxes) {
        m_wave.GetTag(box.id, m_tagText);
        (this->*box.edit).SetWindowText(m_tagText);
    }
    RememberShownTags();
}

void CTaggerDlg::OnSave() { SaveTags(); }

bool CTaggerDlg::SaveTags() {
    // After a failed drop the boxes still show the previous file: saving them nowhere in silence
    // would lose the user's edits.
    if (!m_bFileOpen) {
        MessageBox("Error saving file\nno file is open: drop a WAVE file on the window first");
        return false;
    }
    // Another program may have saved the file since it was shown: under the save lock it is read
    // again, and only the boxes the user changed go into what it holds now.
    if (!m_wave.Lock()) {
        MessageBox("Error saving file\n" + m_wave.LastError());
        return false;
    }
    // Never into a file that no longer bears the name: another one was renamed over it.
    if (!m_wave.IsStillNamed()) {
        const std::string reason = m_wave.LastError();
        m_wave.Unlock();
        if (MessageBox("Error saving file\n" + reason + "\nOpen the file that now bears its name?", nullptr,
                       MB_YESNO | MB_ICONWARNING) == IDYES) {
            DropFiles drop{{m_wave.Path()}};
            // Its edits are not this file's: opening the new one drops them, as the user chose.
            RememberShownTags();
            OnDropFiles(&drop);
        }
        return false;
    }
    std::array<std::string, std::size(kTagBoxes)> typed;
    for (size_t i = 0; i < std::size(kTagBoxes); ++i) typed[i] = (this->*kTagBoxes[i].edit).GetWindowText();
    m_wave.Parse();
    for (size_t i = 0; i < std::size(kTagBoxes); ++i)
        if (typed[i] != m_shownTags[i]) m_wave.SetTag(kTagBoxes[i].id, typed[i]);
    const bool written = m_wave.WriteInfo();
    m_wave.Unlock();
    if (!written) {
        MessageBox("Error saving file\n" + m_wave.LastError());
        return false;
    }
    RememberShownTags();
    return true;
}

// Ctrl+O: a chosen file takes the same road as a dropped one.
void CTaggerDlg::OnFileOpen() {
    const std::string path = PromptForOpenFile(this, "Open WAVE File", "WAVE files (*.wav *.WAV *.Wav)");
    if (path.empty()) return;
    DropFiles drop{{path}};
    OnDropFiles(&drop);
}

void CTaggerDlg::OnClose() {
    if (!SaveEditsFirst()) return;
    CloseFile();
    CDialog::OnCancel();
}
