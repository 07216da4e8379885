/*
 * Writes one row at a time and reads a whole document in a single pass over its characters. The
 * parser's loops nest as document, row and cell, with a further one inside quotes where commas and
 * line ends are plain text.
 */
#include "wavemeta/csv.h"

std::string CsvLine(const CsvRow& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        const std::string& cell = cells[i];
        // Outer spaces need no quotes for ParseCsv, which keeps them, but other readers may trim
        // them.
        const bool quote = cell.find_first_of(",\"\r\n") != std::string::npos ||
                           (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
        if (!quote) {
            line += cell;
            continue;
        }
        line += '"';
        for (const char c : cell) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\r\n";
}

// Rows read before an error stay in the output, so check the result before using them.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& reason) {
    rows.clear();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t line = 1;
    size_t i = 0;
    while (i < text.size()) {
        CsvRow row;
        const size_t rowLine = line;
        for (;;) {
            std::string cell;
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        reason = "a quote opened on line " + std::to_string(rowLine) + " is never closed";
                        return false;
                    }
                    if (text[i] == '"') {
                        // A doubled quote is one quote of the text; a single one closes the cell.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Line ends inside quotes count too, or later messages would name too low a
                    // line.
                    if (text[i] == '\n') ++line;
                    cell += text[i++];
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    reason = "text after a closing quote on line " + std::to_string(line);
                    return false;
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') cell += text[i++];
            }
            row.push_back(std::move(cell));
            // After a comma another cell always follows, even at the end of the text: "a," gives
            // "a" and an empty cell.
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        // The row's end: CR LF, LF, a lone CR, or the end of the document.
        if (i < text.size() && text[i] == '\r') ++i;
        // A final line end adds no row, but a blank line gives a row of one empty cell.
        if (i < text.size() && text[i] == '\n') ++i;
        ++line;
        rows.push_back(std::move(row));
    }
    return true;
}
