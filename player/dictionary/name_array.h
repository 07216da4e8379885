#pragma once
// An ordered array of texts, in the manner of the framework's string array, that stamps every
// change: an index built over it compares stamps to know it is still right.

#include <cstdint>
#include <string>
#include <vector>

class CNameArray {
public:
    CNameArray() = default;
    CNameArray(const CNameArray&) = default;
    CNameArray& operator=(const CNameArray&) = default;
    // The moved-from array is left empty, with a stamp of its own.
    CNameArray(CNameArray&& other) noexcept;
    CNameArray& operator=(CNameArray&& other) noexcept;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    const std::string& GetAt(int index) const { return m_items[static_cast<size_t>(index)]; }
    const std::string& operator[](int index) const { return GetAt(index); }

    void Add(std::string text);
    void SetAt(int index, std::string text);
    void InsertAt(int index, std::string text);
    void RemoveAt(int index);
    void RemoveAll();

    // Read-only views for range loops and algorithms.
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    std::vector<std::string>::const_iterator begin() const { return m_items.begin(); }
    std::vector<std::string>::const_iterator end() const { return m_items.end(); }

    // Equal stamps mean equal content: every change draws a stamp no array has had before, and
    // only a copy shares one. A never-changed array is empty and has stamp 0.
    uint64_t Stamp() const { return m_stamp; }

private:
    void Changed();

    std::vector<std::string> m_items;
    uint64_t m_stamp = 0;
};
