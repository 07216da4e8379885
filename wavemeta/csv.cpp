/*
 * Turns rows of cells into CSV text and CSV text back into rows. Writing goes cell by cell: a cell
 * is tested for the need of quotes, then copied as it is or with its quotes doubled between an
 * outer pair. Reading is one forward pass over the text, with a position and a line count carried
 * from cell to cell, the count serving the error reasons. No state outlives a call.
 */
#include "wavemeta/csv.h"

#include <algorithm>

bool CsvNeedsQuotes(std::string_view cell) {
    return cell.find_first_of(",\"\r\n") != std::string_view::npos ||
           (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
}

// Each quote is handled on its own, so a long cell may be passed in parts cut anywhere: a"b comes
// out as a""b either way.
void AppendCsvQuoted(std::string& out, std::string_view part) {
    for (size_t quote; (quote = part.find('"')) != std::string_view::npos; part.remove_prefix(quote + 1)) {
        out.append(part.substr(0, quote + 1));
        out += '"';
    }
    out.append(part);
}

std::string CsvLine(const CsvRow& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        const std::string& cell = cells[i];
        if (!CsvNeedsQuotes(cell)) {
            line += cell;
            continue;
        }
        line += '"';
        AppendCsvQuoted(line, cell);
        line += '"';
    }
    line += "\r\n";
    return line;
}

bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& reason) {
    // Rows read before an error stay in `rows` when the result is false.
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
                // The closing quote first, and the cell's length: a long cell is copied once,
                // into a string of its size.
                size_t end = i, length = 0;
                // For a""b" the first quote has a twin, so length becomes 2 and the search resumes
                // at b; the last has none, leaving length 3 for four raw characters.
                for (;;) {
                    const size_t quote = text.find('"', end);
                    if (quote == std::string_view::npos) {
                        reason = "a quote opened on line " + std::to_string(rowLine) + " is never closed";
                        return false;
                    }
                    length += quote - end;
                    if (quote + 1 < text.size() && text[quote + 1] == '"') {
                        ++length;
                        end = quote + 2;
                        continue;
                    }
                    end = quote;
                    break;
                }
                cell.reserve(length);
                const std::string_view quoted = text.substr(i, end - i);
                line += size_t(std::count(quoted.begin(), quoted.end(), '\n'));
                for (size_t at = 0; at < quoted.size();) {
                    const size_t quote = std::min(quoted.find('"', at), quoted.size());
                    cell.append(quoted.substr(at, quote - at));
                    if (quote == quoted.size()) break;
                    cell += '"';
                    // Every quote left in here is the first of a pair, so stepping over two never
                    // passes the end.
                    at = quote + 2;
                }
                i = end + 1;
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    reason = "text after a closing quote on line " + std::to_string(line);
                    return false;
                }
            } else {
                // A quote further inside an unquoted cell is plain text. After a comma that ends
                // the document this gives an empty last cell.
                const size_t end = std::min(text.find_first_of(",\r\n", i), text.size());
                cell.assign(text.substr(i, end - i));
                i = end;
            }
            row.push_back(std::move(cell));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        // The row's end: CR LF, LF, a lone CR, or the end of the document.
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
        ++line;
        rows.push_back(std::move(row));
    }
    return true;
}
