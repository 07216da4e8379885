/*
 * Edits the album through a list box: opening reloads m_album from the file and copies it to the
 * list, drops and deletions then change the list, and OK copies the list back and saves it.
 * Without OK, those changes reach neither m_album nor the file. Dropped files and the local files
 * of dropped playlists pass through AddFileEntry, which skips paths the list holds and gathers the
 * rest in m_listed and m_added until the drop ends.
 */
#include "player/playlist/playlist_dlg.h"

#include <algorithm>
#include <optional>

#include "platform/app.h"
#include "platform/shell/file_find.h"
#include "platform/text_file.h"
#include "player/data_file.h"
#include "player/playlist/playlist_file.h"
#include "player/res/dialog_templates.h"
#include "player/text_lines.h"

namespace {

constexpr char kAlbumFile[] = "default.alb";

std::vector<std::string> AlbumEntries(const std::string& bytes) {
    std::vector<std::string> entries;
    for (const std::string_view line : SplitLines(bytes))
        if (IsDataLine(line)) entries.emplace_back(line);
    return entries;
}

}  // namespace

const MessageMap<CPlaylistDlg> CPlaylistDlg::kMessageMap{
    OnCommandId(IDC_PLAYLIST_DELETE, &CPlaylistDlg::OnDelete),
    OnVKeyToItemMsg(&CPlaylistDlg::OnVKeyToItem),
    OnDropFilesMsg(&CPlaylistDlg::OnDropFiles),
};

CPlaylistDlg::CPlaylistDlg(CWnd* parent)
    : CDialog(kPlaylistDialogTemplate, parent), m_walk([this](const std::string& path) { AddFileEntry(path); }) {}

void CPlaylistDlg::LoadAlbum() {
    CWaitCursor wait;
    m_album = AlbumEntries(LoadDataFile(kAlbumFile));
}

std::vector<std::string> CPlaylistDlg::StoredAlbum() {
    const std::optional<std::string> bytes = ReadFileBytes(kAlbumFile);
    return bytes ? AlbumEntries(*bytes) : std::vector<std::string>{};
}

void CPlaylistDlg::SaveAlbum() {
    CWaitCursor wait;
    std::string bytes;
    std::vector<std::string> leftOut;
    for (const std::string& entry : m_album) {
        if (IsStorableText(entry)) AppendLine(bytes, entry);
        else leftOut.push_back(Quoted(entry));
    }
    SaveDataFile(kAlbumFile, bytes, leftOut);
}

int CPlaylistDlg::GetAlbumCount() const { return static_cast<int>(m_album.size()); }

std::string CPlaylistDlg::GetAlbumEntry(int index) const {
    if (index < 0 || index >= GetAlbumCount()) return {};
    return m_album[static_cast<size_t>(index)];
}

int CPlaylistDlg::EditAlbum(HDROP drop) {
    // The list control exists only once DoModal has made the dialog, so the drop waits here for
    // OnInitDialog.
    m_pendingDrop = drop;
    const int result = DoModal();
    // A dialog that could not be made never took the drop; it is released all the same.
    if (drop) DragFinish(drop);
    m_pendingDrop = nullptr;
    return result;
}

void CPlaylistDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_PLAYLIST_LIST, m_list); }

BOOL CPlaylistDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_modified = 0;
    DragAcceptFiles(TRUE);
    LoadAlbum();
    FillList();
    // Comes after FillList, because AddFileEntry looks in the list to refuse paths the album
    // already has.
    if (m_pendingDrop) OnDropFiles(m_pendingDrop);
    return TRUE;
}

void CPlaylistDlg::OnOK() {
    StoreList();
    SaveAlbum();
    EndDialog(IDOK);
}

void CPlaylistDlg::OnDelete() { DeleteSelected(m_list); }

int CPlaylistDlg::OnVKeyToItem(UINT key, CListBox* list, UINT) {
    if (key == VK_DELETE && list) DeleteSelected(*list);
    return -1;
}

void CPlaylistDlg::OnDropFiles(HDROP drop) {
    {
        CWaitCursor wait;
        m_dropping = true;
        m_walk.WalkDrop(drop);
        m_dropping = false;
        m_listed.Clear();
        m_list.AddStrings(std::move(m_added));
        // A moved-from vector's contents are unspecified, and the next drop must start with none.
        m_added.clear();
        m_playlistsRead.clear();
        m_modified = 1;
    }
    // Shown after the block, so that the wait cursor's object is gone before the message box waits
    // for an answer.
    if (!m_notLocal.empty()) {
        AfxMessageBox(ListingMessage("These playlist entries are not files on this computer and were not added:", m_notLocal));
        m_notLocal.clear();
    }
}

void CPlaylistDlg::FillList() {
    m_list.ResetContent();
    m_list.AddStrings(m_album);
}

void CPlaylistDlg::StoreList() {
    m_album.clear();
    const int count = m_list.GetCount();
    // A negative count, which a list box gives on error, would turn into a huge size_t and make
    // reserve throw.
    m_album.reserve(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) m_album.push_back(m_list.GetText(i));
}

void CPlaylistDlg::DeleteSelected(CListBox& list) {
    const std::vector<int> selected = list.GetSelItems();
    if (selected.empty()) return;
    CWaitCursor wait;
    list.DeleteStrings(selected);
    m_modified = 1;
    const int count = list.GetCount();
    if (count == 0) return;
    // Deleting items 2 and 4 of 6 leaves 4, and 2 is still inside, so the item now at 2 is
    // selected. Deleting 4 and 5 of 6 also leaves 4, but 4 is past the end, so 3 is.
    const int at = selected.front() < count ? selected.front() : count - 1;
    list.SetSel(at, TRUE);
    list.SetCaretIndex(at);
}

BOOL CPlaylistDlg::AddPlaylistEntries(const std::string& path) {
    const std::string real = GetFinalPathName(path);
    // TRUE although nothing is added: FALSE would make AddFileEntry put the playlist itself in the
    // list as a file.
    if (std::find(m_playlistsRead.begin(), m_playlistsRead.end(), real) != m_playlistsRead.end()) return TRUE;
    const std::optional<PlaylistEntries> entries = ReadPlaylistFile(path);
    if (!entries) return FALSE;
    // Recorded before its files are added, since a listed playlist comes back here through
    // AddFileEntry: a.m3u naming b.m3u naming a.m3u ends at the second a.m3u instead of recursing
    // without end.
    m_playlistsRead.push_back(real);
    for (const std::string& file : entries->files) AddFileEntry(file);
    for (const std::string& address : entries->network)
        if (std::find(m_notLocal.begin(), m_notLocal.end(), address) == m_notLocal.end()) m_notLocal.push_back(address);
    return TRUE;
}

void CPlaylistDlg::AddFileEntry(const std::string& path) {
    // Another player's playlist stands for the files it lists; one that cannot be read (gone,
    // a FIFO) is a file like any other.
    if (IsPlaylistFile(path) && AddPlaylistEntries(path)) return;
    // A prefix search would refuse a.wav beside a.wav.bak, and one without case A.wav beside
    // a.wav, two files on this system: only the whole path, byte for byte, counts.
    if (m_list.HoldsText(path)) return;
    if (!m_dropping) {
        m_list.AddString(path);
        return;
    }
    // Sorted into the list in one go when the drop ends; listed here until then, so that a
    // path the drop brings twice is added once.
    if (m_listed.Add(path)) m_added.push_back(path);
}
