// CSV documents as spreadsheets write them.
#include <gtest/gtest.h>

#include "wavemeta/csv.h"

// Feeds literal texts to ParseCsv and compares the rows or the refusal's reason, then sends rows
// through CsvLine and back. Each case starts with empty rows and an empty reason, so nothing
// carries over between cases.
TEST(Csv, ReadsWhatSpreadsheetsWrite) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<CsvRow> rows;
    };
    // The BOM is a literal of its own because its last hex escape would otherwise take in the "a"
    // after it.
    const Case cases[] = {
        {"CR LF and a BOM", "\xEF\xBB\xBF" "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"LF alone, no end at the last row", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"quoted commas, quotes and line ends", "\"x, y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n",
         {{"x, y", "say \"hi\"", "two\r\nlines"}}},
        {"empty cells, quoted or not", ",\"\",\r\n", {{"", "", ""}}},
        {"doubled quotes first, last and alone", "\"\"\"a\"\"\",\"\"\"\"\n\"b\"\"\"", {{"\"a\"", "\""}, {"b\""}}},
        {"bytes that are no UTF-8 pass as they are", "caf\xe9\r\n", {{"caf\xe9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CsvRow> rows;
        std::string reason;
        ASSERT_TRUE(ParseCsv(c.text, rows, reason)) << reason;
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(Csv, RefusesAQuoteNeverClosedOrTextAfterOne) {
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"a\r\nb,\"open\r\nstill \"\"open", "a quote opened on line 2 is never closed"},
        {"\"closed\"x,b\r\n", "text after a closing quote on line 1"},
        // The line of the closing quote, after the line ends inside the cell.
        {"a\n\"two\nlines\"x", "text after a closing quote on line 3"},
    };
    for (const auto& c : cases) {
        std::vector<CsvRow> rows;
        std::string reason;
        EXPECT_FALSE(ParseCsv(c.text, rows, reason)) << c.text;
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(Csv, WrittenRowsReadBackCellForCell) {
    const CsvRow row = {"plain", "a,b", "\"q\"", "line\nend", " padded ", "", "cr\r"};
    const std::string line = CsvLine(row);
    // A cell with nothing to escape is written without quotes.
    EXPECT_EQ(line.substr(0, 6), "plain,");
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    std::vector<CsvRow> rows;
    std::string reason;
    // The second row shows that the first one's CR LF ends it, though its cells hold line ends
    // too.
    ASSERT_TRUE(ParseCsv(line + CsvLine({"second"}), rows, reason)) << reason;
    EXPECT_EQ(rows, (std::vector<CsvRow>{row, {"second"}}));
}
