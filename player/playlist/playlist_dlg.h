#pragma once
// The Playlist Editor's dialog object, which also owns the album: the ordered list of media
// paths that the player plays, kept in "default.alb" in the current folder.

#include <string>
#include <vector>

#include "platform/controls/list_box.h"
#include "platform/dialog.h"
#include "platform/drop.h"
#include "player/folder_walk.h"
#include "player/listed_names.h"

class CPlaylistDlg : public CDialog {
public:
    explicit CPlaylistDlg(CWnd* parent = nullptr);

    // Empties the album and fills it from "default.alb". A file that cannot be opened is
    // reported and created empty; one that cannot be created either ends the process with 1.
    void LoadAlbum();
    // The entries the album file holds now, as LoadAlbum would take them, read without a word to
    // the user: none when it cannot be read.
    static std::vector<std::string> StoredAlbum();
    // Replaces "default.alb" with the album, whole, or reports "Cannot open default.alb" and
    // leaves the file as it was. Entries the file cannot hold are left out and named to the user.
    void SaveAlbum();
    // Runs the editor over the album as "default.alb" holds it, with the files of a drop (or
    // none: null) added as it opens, and releases the drop; IDOK (the album is then the list,
    // saved), IDCANCEL, or -1 when the dialog cannot be made.
    virtual int EditAlbum(HDROP drop);
    // The last run changed the list: a drop (even one that added nothing) or a deletion.
    BOOL IsModified() const { return m_modified; }
    int GetAlbumCount() const;
    // The entry at `index`; "" when the album is empty or the index lies outside it.
    std::string GetAlbumEntry(int index) const;
    // Every entry, in order, for a caller that reads them all.
    const std::vector<std::string>& Album() const { return m_album; }

    void OnDelete();
    // Delete deletes the selected items of the list that has the key; every key then gets the
    // list's own handling.
    int OnVKeyToItem(UINT key, CListBox* list, UINT caret);
    // Adds each dropped file's full path, and those of all files below each dropped folder, that
    // the list does not hold yet (whole paths, byte for byte: A.wav and a.wav are two files),
    // each in its sorted place. A playlist of another player (.m3u, .m3u8, .pls) adds the local
    // files it lists instead of itself; the entries that are no local files are named once.
    void OnDropFiles(HDROP drop);
    void FillList();
    void StoreList();
    // Deletes every selected item, then selects the one that took the first one's place (or
    // the new last one).
    void DeleteSelected(CListBox& list);
    void AddFileEntry(const std::string& path);
    // The files a playlist lists, each as AddFileEntry adds it; FALSE when it cannot be read.
    BOOL AddPlaylistEntries(const std::string& path);

    // Full paths exactly as read or added: not trimmed, not folded, duplicates kept.
    std::vector<std::string> m_album;
    CListBox m_list;
    int m_modified = 0;
    HDROP m_pendingDrop = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    const MessageMapBase* GetMessageMap() const override { return &kMessageMap; }

private:
    CFolderWalk m_walk;
    CListedNames m_listed{CListedNames::Compare::Bytes};  // what a drop adds, until it ends
    std::vector<std::string> m_added;  // what the drop adds, in the order it came
    bool m_dropping = false;
    std::vector<std::string> m_playlistsRead;  // by their final paths: a playlist that lists itself
    std::vector<std::string> m_notLocal;       // playlist entries left out, each once
    static const MessageMap<CPlaylistDlg> kMessageMap;
};
