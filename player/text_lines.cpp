/*
 * Splits data file bytes into lines, tests and writes single lines, and builds the messages that
 * list entries.
 */
#include "player/text_lines.h"

namespace {
// Enough to show which entries they are without a message box taller than the screen.
constexpr size_t kListedEntries = 10;
}  // namespace

std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // Stopping at the size means that empty input gives no lines and a final line feed adds no
    // empty one.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // Taken before the carriage return is trimmed, so the next line starts past both
        // characters: in "a\r\nb" end goes from 2 to 1, "a" is stored and start becomes 3.
        const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        else if (end > start && bytes[end - 1] == '\r') --end;
        lines.push_back(bytes.substr(start, end - start));
        start = next;
    }
    return lines;
}

bool IsDataLine(std::string_view line) { return !line.empty() && line.front() != ';'; }

bool IsStorableText(std::string_view text) {
    return IsDataLine(text) && text.find('\n') == std::string_view::npos;
}

void AppendLine(std::string& out, std::string_view text) {
    out.append(text);
    out.append("\r\n");
}

std::string Quoted(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text) {
        // Keeps a quoted text on one line, as ListingMessage puts each entry on its own.
        if (c == '\n') shown += "\\n";
        else shown += c;
    }
    return shown + "\"";
}

std::string ListingMessage(std::string heading, const std::vector<std::string>& entries) {
    std::string text = std::move(heading);
    for (size_t i = 0; i < entries.size() && i < kListedEntries; ++i) text += "\n" + entries[i];
    // With 12 entries, 10 are listed and the tail says 2 more; with exactly 10 there is no tail.
    // The test also keeps the unsigned subtraction from wrapping.
    if (entries.size() > kListedEntries)
        text += "\n... and " + std::to_string(entries.size() - kListedEntries) + " more";
    return text;
}

std::string LeftOutMessage(std::string_view fileName, const std::vector<std::string>& entries) {
    return ListingMessage("These entries cannot be stored in " + std::string(fileName) +
                              " and were left out of it (a text is empty, begins with \";\" or holds a line break):",
                          entries);
}
