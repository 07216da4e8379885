#include "dictionary/dictionary_dlg.h"

#include <algorithm>
#include <cassert>
#include <string_view>
#include <utility>
#include <vector>

#include "app.h"
#include "ascii_case.h"
#include "res/dialog_templates.h"
#include "data_file.h"
#include "text_lines.h"

namespace {

constexpr char kDictionaryFile[] = "default.dic";

}  // namespace

CDictionaryDlg::CDictionaryDlg(CWnd* parent) : CDialog(kDictionaryDialogTemplate, parent) {}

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

std::string CDictionaryDlg::LookupName(std::string fileName) const {
    if (m_indexedStamp != m_fileNames.Stamp()) {
        m_firstEntry.clear();
        m_firstEntry.reserve(m_fileNames.size());
        for (int i = 0; i < m_fileNames.GetSize(); ++i) {
            std::string key = m_fileNames[i];
            FoldAscii(key);
            m_firstEntry.try_emplace(std::move(key), i);  // keeps the first
        }
        m_indexedStamp = m_fileNames.Stamp();
    }
    m_foldedKey.assign(fileName);  // reuses its storage: no allocation per lookup
    FoldAscii(m_foldedKey);
    const auto found = m_firstEntry.find(m_foldedKey);
    if (found == m_firstEntry.end()) return fileName;
    // Both arrays change together; should a caller ever look up between the two changes, the
    // file name is a safer answer than a friendly name that is not there.
    assert(found->second < m_friendlyNames.GetSize());
    if (found->second >= m_friendlyNames.GetSize()) return fileName;
    return m_friendlyNames[found->second];
}
