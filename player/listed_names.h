#pragma once
// The texts of a list box, so that a drop of thousands of files tells in constant time whether
// each is listed already: whole texts, with their letters folded or byte for byte.

#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/controls/list_box.h"
#include "text/ascii_case.h"

class CListedNames {
public:
    enum class Compare { IgnoringCase, Bytes };
    explicit CListedNames(Compare compare) : m_compare(compare) {}

    // Takes every item of the list, as it is now. The items are looked at where the list keeps
    // them, not copied (a copy of each of 100,000 rows was a good part of a drop onto them): the
    // list must not change until Clear.
    void Fill(const CListBox& list) {
        Clear();
        const int count = list.GetCount();
        m_names.reserve(size_t(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i)
            m_names.insert(m_compare == Compare::Bytes ? list.TextView(i) : list.FoldedTextView(i));
    }
    // FALSE when the text was listed already; otherwise it is listed from now on.
    bool Add(const std::string& text) {
        // Kept first and let go when listed already: one look-up a text, and a deque never moves
        // what it holds.
        m_owned.push_back(m_compare == Compare::Bytes ? text : FoldedAscii(text));
        if (m_names.insert(m_owned.back()).second) return true;
        m_owned.pop_back();
        return false;
    }
    void Clear() {
        m_names.clear();
        m_owned.clear();
    }

private:
    Compare m_compare;
    std::unordered_set<std::string_view> m_names;
    std::deque<std::string> m_owned;  // the texts added, which no list holds yet
};
