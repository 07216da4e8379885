/*
 * Holds the texts in a vector and, after each edit, draws a new stamp from one counter shared by
 * all arrays.
 */
#include "player/dictionary/name_array.h"

#include <atomic>
#include <utility>

namespace {
std::atomic<uint64_t> g_lastStamp{0};
}  // namespace

CNameArray::CNameArray(CNameArray&& other) noexcept
    : m_items(std::move(other.m_items)), m_stamp(other.m_stamp) {
    // The emptied source needs a new stamp, as its old one now stands for the content that moved
    // here.
    other.m_items.clear();
    other.Changed();
}

CNameArray& CNameArray::operator=(CNameArray&& other) noexcept {
    if (this != &other) {
        m_items = std::move(other.m_items);
        m_stamp = other.m_stamp;
        other.m_items.clear();
        other.Changed();
    }
    return *this;
}

// fetch_add returns the previous value, so the first stamp is 1 and 0 stays with never-changed
// arrays.
void CNameArray::Changed() { m_stamp = g_lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

void CNameArray::Add(std::string text) {
    m_items.push_back(std::move(text));
    Changed();
}

void CNameArray::SetAt(int index, std::string text) {
    m_items[static_cast<size_t>(index)] = std::move(text);
    Changed();
}

void CNameArray::InsertAt(int index, std::string text) {
    m_items.insert(m_items.begin() + index, std::move(text));
    Changed();
}

void CNameArray::RemoveAt(int index) {
    m_items.erase(m_items.begin() + index);
    Changed();
}

void CNameArray::RemoveAll() {
    m_items.clear();
    Changed();
}
