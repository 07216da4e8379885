#pragma once
// CSV documents by RFC 4180, as spreadsheets write them: cells quoted when they hold a comma, a
// quote or a line end, quotes doubled inside; rows ended by CR LF (LF alone is read too); a
// UTF-8 byte order mark at the start is skipped.

#include <string>
#include <string_view>
#include <vector>

using CsvRow = std::vector<std::string>;

// One row with its CR LF.
std::string CsvLine(const CsvRow& cells);
// Whether a cell is written in quotes: it holds a comma, a quote or a line end, or begins or ends
// with a space.
bool CsvNeedsQuotes(std::string_view cell);
// Appends a part of a quoted cell, its quotes doubled; the quotes around the cell are the caller's.
void AppendCsvQuoted(std::string& out, std::string_view part);

// Every row of the document; false, with the reason and the line it starts on, for a quote that
// is never closed or text after a closing quote.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& reason);
