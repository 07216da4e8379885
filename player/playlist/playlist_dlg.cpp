#include "playlist/playlist_dlg.h"

#include "app.h"
#include "res/dialog_templates.h"
#include "data_file.h"
#include "drop.h"
#include "text_lines.h"

namespace {
constexpr char kAlbumFile[] = "default.alb";
}  // namespace

CPlaylistDlg::CPlaylistDlg(CWnd* parent) : CDialog(kPlaylistDialogTemplate, parent) {}

void CPlaylistDlg::LoadAlbum() {
    CWaitCursor wait;
    m_album.clear();
    const std::string bytes = LoadDataFile(kAlbumFile);
    for (const std::string_view line : SplitLines(bytes))
        if (IsDataLine(line)) m_album.emplace_back(line);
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
    m_modified = 0;
    if (drop) DragFinish(drop);
    return DoModal();
}
