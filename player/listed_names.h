#pragma once
// The texts of a list box, so that a drop of thousands of files tells in constant time whether
// each is listed already: whole texts, with their letters folded or byte for byte.

#include <string>
#include <unordered_set>

#include "ascii_case.h"
#include "controls/list_box.h"

class CListedNames {
public:
    enum class Compare { IgnoringCase, Bytes };
    explicit CListedNames(Compare compare) : m_compare(compare) {}

    // Takes every item of the list, as it is now.
    void Fill(const CListBox& list) {
        m_names.clear();
        const int count = list.GetCount();
        m_names.reserve(size_t(count > 0 ? count : 0));
        std::string text;
        for (int i = 0; i < count; ++i) {
            list.GetText(i, text);
            Add(text);
        }
    }
    // FALSE when the text was listed already; otherwise it is listed from now on.
    bool Add(const std::string& text) {
        return m_names.insert(m_compare == Compare::Bytes ? text : FoldedAscii(text)).second;
    }
    void Clear() { m_names.clear(); }

private:
    Compare m_compare;
    std::unordered_set<std::string> m_names;
};
