#pragma once
// The Mapping Dictionary Editor's dialog object, which also owns the name dictionary: pairs of
// a file name (the last part of a path) and the friendly name the player shows for it, kept in
// "default.dic" in the current folder, two lines per entry.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "dialog.h"
#include "dictionary/name_array.h"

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
    // The last run changed the entries.
    BOOL IsModified() const { return m_modified; }

    // Entry i is (m_fileNames[i], m_friendlyNames[i]); both always hold the same number.
    CNameArray m_fileNames;
    CNameArray m_friendlyNames;
    int m_modified = 0;

private:
    // LookupName's index: the folded file name -> the first entry that has it. It is rebuilt on
    // the first lookup after m_fileNames changed, which its stamp tells in constant time, so no
    // change can leave it stale; friendly names are read at lookup time and need no index.
    mutable std::unordered_map<std::string, int> m_firstEntry;
    mutable uint64_t m_indexedStamp = 0;  // stamp 0: the empty array, which the empty index fits
    mutable std::string m_foldedKey;
};
