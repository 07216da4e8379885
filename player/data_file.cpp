/*
 * Reads and writes whole files and reports failures in message boxes. A failed load goes on with a
 * new empty file or ends the process; a failed save reports and returns.
 */
#include "player/data_file.h"

#include <optional>

#include "platform/app.h"
#include "platform/text_file.h"
#include "player/text_lines.h"

std::string LoadDataFile(const std::string& name) {
    std::optional<std::string> bytes = ReadFileBytes(name);
    if (bytes) return *bytes;
    AfxMessageBox("Cannot open " + name + "\nWill try to create");
    if (!CreateEmptyFile(name)) {
        AfxMessageBox("Cannot create.  Exiting...");
        AfxExitProcess(1);
    }
    return {};  // a new file holds nothing
}

void SaveDataFile(const std::string& name, const std::string& bytes, const std::vector<std::string>& leftOut) {
    if (!ReplaceFileBytes(name, bytes)) {
        AfxMessageBox("Cannot open " + name);
        // The left-out entries are not named when nothing was saved.
        return;
    }
    if (!leftOut.empty()) AfxMessageBox(LeftOutMessage(name, leftOut));
}
