#pragma once
// The Playlist Editor's dialog object, which also owns the album: the ordered list of media
// paths that the player plays, kept in "default.alb" in the current folder.

#include <string>
#include <vector>

#include "dialog.h"

class CPlaylistDlg : public CDialog {
public:
    explicit CPlaylistDlg(CWnd* parent = nullptr);

    // Empties the album and fills it from "default.alb". A file that cannot be opened is
    // reported and created empty; one that cannot be created either ends the process with 1.
    void LoadAlbum();
    // Replaces "default.alb" with the album, whole, or reports "Cannot open default.alb" and
    // leaves the file as it was. Entries the file cannot hold are left out and named to the user.
    void SaveAlbum();
    // Runs the editor over the album, with the files of a drop added as it opens (none: null);
    // IDOK or IDCANCEL.
    int EditAlbum(HDROP drop);
    // The last run changed the album.
    BOOL IsModified() const { return m_modified; }
    int GetAlbumCount() const;
    // The entry at `index`; "" when the album is empty or the index lies outside it.
    std::string GetAlbumEntry(int index) const;

    // Full paths exactly as read or added: not trimmed, not folded, duplicates kept.
    std::vector<std::string> m_album;
    int m_modified = 0;
};
