#pragma once
// The list box behind the editors' lists.

#include <string>
#include <string_view>
#include <vector>

#include "platform/wnd.h"

// A list box with the semantics the dialogs rely on: sorted without regard to case (LBS_SORT;
// equal texts keep the order they came in), extended selection, prefix search from the start.
class CListBox : public CWnd {
public:
    int AddString(const std::string& text);          // its index, LB_ERR on failure
    // The texts, each as AddString adds it, in one go: cheap for thousands of texts at once.
    void AddStrings(std::vector<std::string> texts);
    int InsertString(int index, const std::string& text);  // -1: at the end; never sorted
    int DeleteString(int index);                     // the items left, or LB_ERR
    // Deletes the items at the rows, given in ascending order, in one go: time in proportion to
    // the rows, however many there are and however the selection is shaped. The items left keep
    // their order; nothing is selected after. The items left, or LB_ERR.
    int DeleteStrings(const std::vector<int>& rows);
    void ResetContent();
    int GetCount() const;
    int GetText(int index, std::string& out) const;  // the length, or LB_ERR
    std::string GetText(int index) const;
    // The item's bytes, and the same with the ASCII letters folded (what sorting and searching
    // compare), without a copy: valid while the item stays in the list; empty for no item.
    std::string_view TextView(int index) const;
    std::string_view FoldedTextView(int index) const;
    // Whether an item's text is these very bytes. A sorted list is searched by halves, so its
    // items must be in their order (which an InsertString does not keep); another one item by
    // item.
    bool HoldsText(const std::string& text) const;
    // The first item after start (-1: from the first), wrapping round, that begins with the text
    // (FindString) or equals it (FindStringExact), letter case ignored; LB_ERR when none does.
    int FindString(int start, const std::string& prefix) const;
    int FindStringExact(int start, const std::string& text) const;
    int GetCurSel() const;  // single selection: the selected item, or LB_ERR
    int SetCurSel(int index);
    int GetSel(int index) const;  // > 0 when selected
    int SetSel(int index, BOOL select = TRUE);  // index -1: every item
    int SelItemRange(BOOL select, int first, int last);  // the items first to last, both included
    int GetSelCount() const;
    // Up to max selected indexes, in list order, into out; how many.
    int GetSelItems(int max, int* out) const;
    std::vector<int> GetSelItems() const;
    int GetCaretIndex() const;
    int SetCaretIndex(int index, BOOL scroll = TRUE);
    int GetTopIndex() const;
    int SetTopIndex(int index);
};
