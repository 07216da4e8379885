#pragma once
// The Mapping Dictionary Editor's dialog object, which also owns the name dictionary: pairs of
// a file name (the last part of a path) and the friendly name the player shows for it, kept in
// "default.dic" in the current folder, two lines per entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/list_box.h"
#include "platform/dialog.h"
#include "platform/drop.h"
#include "player/dictionary/name_array.h"
#include "player/folder_walk.h"
#include "player/listed_names.h"

class CDictionaryDlg : public CDialog {
public:
    explicit CDictionaryDlg(CWnd* parent = nullptr);

    // Empties the dictionary and fills it from "default.dic"; a last file name without its
    // friendly name is dropped. A file that cannot be opened is reported and created empty;
    // one that cannot be created either ends the process with 1.
    void LoadDictionary();
    // Replaces "default.dic" with the entries, whole, or reports "Cannot open default.dic" and
    // leaves the file as it was. An entry with a text the file cannot hold (empty, ";" first, a
    // line feed) is left out whole, so later pairs keep their pairing, and named to the user.
    void SaveDictionary();
    // The friendly name of the first entry whose file name equals `fileName` when the ASCII
    // letters are folded (other bytes as they are); `fileName` itself when none does.
    std::string LookupName(std::string fileName) const;
    // The last run changed the entries: a drop (even one that added nothing), a Delete or a
    // confirmed edit. Sort alone does not count.
    BOOL IsModified() const { return m_modified; }

    // The editor: the file names on the left, the friendly names on the right, row by row.
    void OnFileSelChange();      // the right list follows the left one's selection and scrolling
    void OnFriendlySelChange();  // and the other way round
    void OnFileScrolled();       // the right list shows the rows the left one was scrolled to
    void OnFriendlyScrolled();   // and the other way round
    void EditFileName();         // the entry editor on the selected row of one list
    void EditFriendlyName();
    // Enter or Space edits the row of the list that has the key, Delete deletes the entry.
    int OnVKeyToItem(UINT key, CListBox* list, UINT caret);
    // Deletes the entry selected in the file-name list (nothing with none), then selects the row
    // that took its place, or the new last one.
    void DeleteEntry();
    // Orders the entries by file name; the selection is cleared and the flag left as it was.
    void SortEntries();
    // Each dropped file, and every file below each dropped folder, whose name the file-name list
    // does not hold yet (whole names, letter case ignored) becomes a new last entry, named after
    // itself; then a list with no selection gets its first row selected.
    void OnDropFiles(HDROP drop);
    void AddFileEntry(const std::string& path);
    void FillLists();
    void StoreLists();

    // Entry i is (m_fileNames[i], m_friendlyNames[i]); both always hold the same number.
    CNameArray m_fileNames;
    CNameArray m_friendlyNames;
    CListBox m_fileList;
    CListBox m_friendlyList;
    int m_modified = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    const MessageMapBase* GetMessageMap() const override { return &kMessageMap; }

private:
    // The selected row and the scroll position of one list, given to the other.
    static void FollowSelection(const CListBox& from, CListBox& to);
    void EditRow(CListBox& list);

    CFolderWalk m_walk;
    // What m_fileList holds, while a drop adds to it; a file name is a key of the dictionary,
    // which ignores letter case.
    CListedNames m_listed{CListedNames::Compare::IgnoringCase};
    std::vector<std::string> m_added;  // the new file names of the drop, in the order they came
    bool m_dropping = false;
    static const MessageMap<CDictionaryDlg> kMessageMap;

    // LookupName's index: slots of an open-addressed table at least twice the names' count, each
    // the first entry of a file name (equal without case), -1 when free. It is rebuilt on the
    // first lookup after m_fileNames changed, which its stamp tells in constant time, so no change
    // can leave it stale; friendly names are read at lookup time and need no index. The names are
    // compared where they stand: a long dictionary is indexed without a copy of each.
    mutable std::vector<int> m_firstEntry;
    mutable uint64_t m_indexedStamp = 0;  // stamp 0: the empty array, which the empty index fits
    // The slot that holds `fileName`'s first entry, or the free slot where it would go.
    size_t SlotOf(std::string_view fileName) const;
};
