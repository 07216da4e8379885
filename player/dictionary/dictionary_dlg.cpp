/*
 * Keeps pairs of file name and friendly name in two parallel arrays, reads and writes them as a
 * text file, and answers name lookups through a hash index built on demand. The dialog works on a
 * second copy of the pairs, held in two list boxes: opening it reloads the file and fills the
 * lists, and OK reads the lists back into the arrays before saving. Row i of one list belongs to
 * row i of the other, so an edit has to leave both with the same number of rows.
 */
#include "player/dictionary/dictionary_dlg.h"

#include <algorithm>
#include <cassert>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/app.h"
#include "player/data_file.h"
#include "player/dictionary/edit_entry_dlg.h"
#include "player/dictionary/entry_order.h"
#include "player/res/dialog_templates.h"
#include "player/text_lines.h"
#include "text/ascii_case.h"
#include "text/path_name.h"

namespace {

// A relative name, so loading and saving meet the same file only while the current folder stays
// the same.
constexpr char kDictionaryFile[] = "default.dic";

}  // namespace

const MessageMap<CDictionaryDlg> CDictionaryDlg::kMessageMap{
    OnNotifyCode(IDC_FILE_LIST, LBN_SELCHANGE, &CDictionaryDlg::OnFileSelChange),
    OnNotifyCode(IDC_FRIENDLY_LIST, LBN_SELCHANGE, &CDictionaryDlg::OnFriendlySelChange),
    OnNotifyCode(IDC_FILE_LIST, LBN_SCROLLED, &CDictionaryDlg::OnFileScrolled),
    OnNotifyCode(IDC_FRIENDLY_LIST, LBN_SCROLLED, &CDictionaryDlg::OnFriendlyScrolled),
    OnNotifyCode(IDC_FILE_LIST, LBN_DBLCLK, &CDictionaryDlg::EditFileName),
    OnNotifyCode(IDC_FRIENDLY_LIST, LBN_DBLCLK, &CDictionaryDlg::EditFriendlyName),
    OnVKeyToItemMsg(&CDictionaryDlg::OnVKeyToItem),
    OnCommandId(IDC_DICTIONARY_DELETE, &CDictionaryDlg::DeleteEntry),
    OnCommandId(IDC_DICTIONARY_SORT, &CDictionaryDlg::SortEntries),
    OnDropFilesMsg(&CDictionaryDlg::OnDropFiles),
};

CDictionaryDlg::CDictionaryDlg(CWnd* parent)
    : CDialog(kDictionaryDialogTemplate, parent), m_walk([this](const std::string& path) { AddFileEntry(path); }) {}

void CDictionaryDlg::LoadDictionary() {
    CWaitCursor wait;
    m_fileNames.RemoveAll();
    m_friendlyNames.RemoveAll();
    const std::string bytes = LoadDataFile(kDictionaryFile);
    // Entry lines pair up across comments and blank lines; an unpaired last one is dropped.
    std::string_view pendingFileName;
    bool haveFileName = false;
    for (const std::string_view line : SplitLines(bytes)) {
        if (!IsDataLine(line)) continue;
        if (!haveFileName) {
            // This is a view, not a copy: the text behind it has to last until the friendly name
            // arrives and the pair is stored.
            pendingFileName = line;
            haveFileName = true;
            continue;
        }
        m_fileNames.Add(std::string(pendingFileName));
        m_friendlyNames.Add(std::string(line));
        haveFileName = false;
    }
}

void CDictionaryDlg::SaveDictionary() {
    CWaitCursor wait;
    assert(m_fileNames.GetSize() == m_friendlyNames.GetSize());
    // Where assert is compiled out, the smaller count still keeps both indexes in range.
    const int count = std::min(m_fileNames.GetSize(), m_friendlyNames.GetSize());
    std::string bytes;
    std::vector<std::string> leftOut;
    for (int i = 0; i < count; ++i) {
        const std::string& fileName = m_fileNames[i];
        const std::string& friendlyName = m_friendlyNames[i];
        if (IsStorableText(fileName) && IsStorableText(friendlyName)) {
            AppendLine(bytes, fileName);
            AppendLine(bytes, friendlyName);
        } else {
            leftOut.push_back(Quoted(fileName) + " = " + Quoted(friendlyName));
        }
    }
    SaveDataFile(kDictionaryFile, bytes, leftOut);
}

// Linear probing: the mask stands in for a modulo, so the table size must be a power of two, and
// the search ends only because some slot is free. The table must not be empty, which LookupName
// checks before its own search.
size_t CDictionaryDlg::SlotOf(std::string_view fileName) const {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folded bytes
    for (const char c : fileName) hash = (hash ^ uint8_t(FoldAscii(c))) * 1099511628211ull;
    const size_t mask = m_firstEntry.size() - 1;
    for (size_t slot = size_t(hash) & mask;; slot = (slot + 1) & mask) {
        const int entry = m_firstEntry[slot];
        if (entry < 0 || EqualsIgnoringCase(m_fileNames[entry], fileName)) return slot;
    }
}

std::string CDictionaryDlg::LookupName(std::string fileName) const {
    if (m_indexedStamp != m_fileNames.Stamp()) {
        // At most half the slots fill up, which keeps probes short and leaves free slots to stop
        // at. With 20 names, 40 slots are needed, so 16 doubles to 32 and then 64.
        size_t slots = 16;
        while (slots < 2 * size_t(m_fileNames.GetSize())) slots *= 2;
        m_firstEntry.assign(slots, -1);
        for (int i = 0; i < m_fileNames.GetSize(); ++i) {
            // SlotOf compares with entries already placed, so for "a.wav" in row 0 and "A.WAV" in
            // row 3 it returns the same slot, and row 0 stays.
            int& entry = m_firstEntry[SlotOf(m_fileNames[i])];
            if (entry < 0) entry = i;  // keeps the first
        }
        m_indexedStamp = m_fileNames.Stamp();
    }
    // No table exists while the array has never changed: its stamp 0 equals the initial
    // m_indexedStamp, so the rebuild was skipped.
    if (m_firstEntry.empty()) return fileName;
    const int found = m_firstEntry[SlotOf(fileName)];
    if (found < 0) return fileName;
    // Both arrays change together; should a caller ever look up between the two changes, the
    // file name is a safer answer than a friendly name that is not there.
    assert(found < m_friendlyNames.GetSize());
    if (found >= m_friendlyNames.GetSize()) return fileName;
    return m_friendlyNames[found];
}

void CDictionaryDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_FRIENDLY_LIST, m_friendlyList);
    DDX_Control(dx, IDC_FILE_LIST, m_fileList);
}

BOOL CDictionaryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_modified = 0;
    DragAcceptFiles(TRUE);
    LoadDictionary();
    FillLists();
    return TRUE;
}

void CDictionaryDlg::OnOK() {
    // SaveDictionary writes the arrays, not the lists, so the rows have to be stored first.
    StoreLists();
    SaveDictionary();
    CDialog::OnOK();
}

void CDictionaryDlg::FillLists() {
    m_fileList.ResetContent();
    m_friendlyList.ResetContent();
    m_fileList.AddStrings({m_fileNames.begin(), m_fileNames.end()});
    m_friendlyList.AddStrings({m_friendlyNames.begin(), m_friendlyNames.end()});
}

void CDictionaryDlg::StoreLists() {
    // The file-name list alone sets the count; the friendly list is read at the same indexes.
    const int count = m_fileList.GetCount();
    m_fileNames.RemoveAll();
    m_friendlyNames.RemoveAll();
    for (int i = 0; i < count; ++i) {
        m_fileNames.Add(m_fileList.GetText(i));
        m_friendlyNames.Add(m_friendlyList.GetText(i));
    }
}

void CDictionaryDlg::FollowSelection(const CListBox& from, CListBox& to) {
    const int selected = from.GetCurSel();
    const int position = from.GetScrollPos(SB_VERT);
    // Selecting a row can scroll the list to show it, so the scroll position is set afterwards.
    to.SetCurSel(selected);
    to.SetScrollPos(SB_VERT, position, TRUE);
}

void CDictionaryDlg::OnFileSelChange() { FollowSelection(m_fileList, m_friendlyList); }

void CDictionaryDlg::OnFriendlySelChange() { FollowSelection(m_friendlyList, m_fileList); }

// A wheel or a scroll bar moves one list: the other shows the same rows, so that the name seen
// beside a file is its own.
void CDictionaryDlg::OnFileScrolled() { m_friendlyList.SetScrollPos(SB_VERT, m_fileList.GetScrollPos(SB_VERT), TRUE); }

void CDictionaryDlg::OnFriendlyScrolled() { m_fileList.SetScrollPos(SB_VERT, m_friendlyList.GetScrollPos(SB_VERT), TRUE); }

void CDictionaryDlg::EditFileName() { EditRow(m_fileList); }

void CDictionaryDlg::EditFriendlyName() { EditRow(m_friendlyList); }

void CDictionaryDlg::EditRow(CListBox& list) {
    const int row = list.GetCurSel();
    // No row, nothing to edit: the lists stay paired.
    if (row == LB_ERR) return;
    std::string text = list.GetText(row);
    CEditEntryDlg entry(this);
    if (entry.EditText(&text) != IDOK) return;
    // The text is replaced by deleting and inserting at the same index. For the last of 3 rows,
    // row 2, the deletion leaves 2 rows and the insertion at 2 appends. The deletion drops the
    // selection, hence SetCurSel.
    list.DeleteString(row);
    list.InsertString(row, text);
    list.SetCurSel(row);
    m_modified = 1;
}

int CDictionaryDlg::OnVKeyToItem(UINT key, CListBox* list, UINT) {
    if (key == VK_RETURN || key == VK_SPACE) {
        if (list == &m_fileList) EditFileName();
        else if (list == &m_friendlyList) EditFriendlyName();
        // Taken: Enter going on would press OK, and Space would change the selection.
        return -2;
    }
    if (key == VK_DELETE) DeleteEntry();
    // Leaves the key to the list box's default handling, for Delete as well.
    return -1;
}

void CDictionaryDlg::DeleteEntry() {
    const int row = m_fileList.GetCurSel();
    m_fileList.DeleteString(row);
    m_friendlyList.DeleteString(row);
    m_modified = 1;
    // Otherwise the old index is tried first: deleting row 0 of 3 selects the new row 0, while
    // deleting row 2 makes SetCurSel(2) fail, and row 1 is selected.
    if (m_fileList.GetCount() == 0) return;
    for (CListBox* list : {&m_fileList, &m_friendlyList})
        if (list->SetCurSel(row) == LB_ERR) list->SetCurSel(row - 1);
}

void CDictionaryDlg::SortEntries() {
    const int count = m_fileList.GetCount();
    if (count <= 0) return;
    CWaitCursor wait;
    const auto rows = static_cast<size_t>(count);
    std::vector<std::string> fileNames(rows), friendlyNames(rows);
    for (int i = 0; i < count; ++i) {
        m_fileList.GetText(i, fileNames[size_t(i)]);
        m_friendlyList.GetText(i, friendlyNames[size_t(i)]);
    }
    // Read before the lists are emptied, since that loses the scroll position.
    const int top = m_fileList.GetTopIndex();
    m_fileList.ResetContent();
    m_friendlyList.ResetContent();
    std::vector<std::string> sortedFileNames, sortedFriendlyNames;
    sortedFileNames.reserve(rows);
    sortedFriendlyNames.reserve(rows);
    // Each value is an old row: "b", "A", "c" give 1, 0, 2. Both lists are rebuilt from the same
    // index, which keeps the pairs together, and each old row occurs once, so its texts can be
    // moved out.
    for (const int from : SortedEntryOrder(fileNames)) {
        sortedFileNames.push_back(std::move(fileNames[size_t(from)]));
        sortedFriendlyNames.push_back(std::move(friendlyNames[size_t(from)]));
    }
    m_fileList.AddStrings(std::move(sortedFileNames));
    m_friendlyList.AddStrings(std::move(sortedFriendlyNames));
    // The same rows stay in view in both lists.
    m_fileList.SetTopIndex(top);
    m_friendlyList.SetTopIndex(top);
}

void CDictionaryDlg::OnDropFiles(HDROP drop) {
    CWaitCursor wait;
    // m_listed looks at the list's own texts, so m_fileList must stay unchanged until Clear; new
    // names wait in m_added meanwhile.
    m_listed.Fill(m_fileList);
    m_dropping = true;
    m_walk.WalkDrop(drop);
    m_dropping = false;
    m_listed.Clear();
    m_fileList.AddStrings(m_added);
    // The friendly list comes second because it may take the strings over; the clear that follows
    // leaves m_added empty for the next drop whatever the move left in it.
    m_friendlyList.AddStrings(std::move(m_added));
    m_added.clear();
    for (CListBox* list : {&m_fileList, &m_friendlyList})
        if (list->GetCurSel() == LB_ERR) list->SetCurSel(0);
    m_modified = 1;
}

void CDictionaryDlg::AddFileEntry(const std::string& path) {
    // The folder is dropped, so "/x/a.wav" and "/y/A.WAV" share one entry, under the name met
    // first.
    const std::string name = GetFileNamePart(path);
    // A prefix search would refuse a.wav beside a.wav.bak: only the whole name counts.
    if (m_dropping) {
        // Both lists get the new entries in one go when the drop ends.
        if (m_listed.Add(name)) m_added.push_back(name);
        return;
    }
    if (m_fileList.FindStringExact(-1, name) != LB_ERR) return;
    m_fileList.AddString(name);
    m_friendlyList.AddString(name);
}
