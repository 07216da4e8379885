// CSV documents as spreadsheets write them.
#include <gtest/gtest.h>

#include "wavemeta/csv.h"

// Every document here must parse, and its rows must match cell for cell. The byte order mark is a
// literal of its own because the letter a after it would be read as part of the hex escape.
TEST(Csv, ReadsWhatSpreadsheetsWrite) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<CsvRow> rows;
    };
    const Case cases[] = {
        {"CR LF and a BOM", "\xEF\xBB\xBF" "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"LF alone, no end at the last row", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"quoted commas, quotes and line ends", "\"x, y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n",
         {{"x, y", "say \"hi\"", "two\r\nlines"}}},
        {"empty cells, quoted or not", ",\"\",\r\n", {{"", "", ""}}},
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

// Both faults must fail the parse and not yield guessed cells, with a reason that speaks of the
// line.
TEST(Csv, RefusesAQuoteNeverClosedOrTextAfterOne) {
    for (const std::string text : {"a,\"open\r\nstill open", "\"closed\"x,b\r\n"}) {
        std::vector<CsvRow> rows;
        std::string reason;
        EXPECT_FALSE(ParseCsv(text, rows, reason)) << text;
        EXPECT_NE(reason.find("line"), std::string::npos) << reason;
    }
}

TEST(Csv, WrittenRowsReadBackCellForCell) {
    // Each cell but the plain and the empty one tests a character that could be lost. The last
    // ends in a CR right before the row's own CR LF, where it would merge with the line end if
    // left unquoted.
    const CsvRow row = {"plain", "a,b", "\"q\"", "line\nend", " padded ", "", "cr\r"};
    const std::string line = CsvLine(row);
    EXPECT_EQ(line.substr(0, 6), "plain,");
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    std::vector<CsvRow> rows;
    std::string reason;
    // The second row shows that the first one ends where it should.
    ASSERT_TRUE(ParseCsv(line + CsvLine({"second"}), rows, reason)) << reason;
    EXPECT_EQ(rows, (std::vector<CsvRow>{row, {"second"}}));
}
