#include "wavtag/core_document.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "text/text_decode.h"
#include "wavemeta/bext_chunk.h"
#include "wavemeta/csv.h"
#include "wavemeta/wave_info.h"
#include "wavtag/standard_output.h"
#include "wavtag/tag_report.h"

namespace {

struct CoreColumn {
    const char* name;
    BextChunk::Field field;
};

// The bext columns, after FileName, by their CORE names.
constexpr std::array<CoreColumn, 14> kBextColumns = {{
    {"Description", BextChunk::kDescription},
    {"Originator", BextChunk::kOriginator},
    {"OriginatorReference", BextChunk::kOriginatorReference},
    {"OriginationDate", BextChunk::kOriginationDate},
    {"OriginationTime", BextChunk::kOriginationTime},
    {"TimeReference", BextChunk::kTimeReference},
    {"BextVersion", BextChunk::kVersion},
    {"UMID", BextChunk::kUMID},
    {"LoudnessValue", BextChunk::kLoudnessValue},
    {"LoudnessRange", BextChunk::kLoudnessRange},
    {"MaxTruePeakLevel", BextChunk::kMaxTruePeakLevel},
    {"MaxMomentaryLoudness", BextChunk::kMaxMomentaryLoudness},
    {"MaxShortTermLoudness", BextChunk::kMaxShortTermLoudness},
    {"CodingHistory", BextChunk::kCodingHistory},
}};

// A range test on the enum: it holds only while the loudness fields stay next to each other there,
// from kLoudnessValue to kMaxShortTermLoudness. A field put between them would be hidden for
// chunks below version 2 as well.
bool IsLoudness(BextChunk::Field field) {
    return field >= BextChunk::kLoudnessValue && field <= BextChunk::kMaxShortTermLoudness;
}

// A field's text for the document, before it is decoded: empty for a file without the chunk, and
// for loudness values before version 2, which first holds them. The coding history, which can be
// long, is a view of the chunk; the other fields are made in `owned`.
std::string_view FieldText(const std::optional<BextChunk>& bext, BextChunk::Field field, std::string& owned) {
    if (!bext || (IsLoudness(field) && bext->Version() < 2)) return {};
    if (field == BextChunk::kCodingHistory) return bext->CodingHistory();
    return owned = bext->Text(field);
}

bool IsTableId(uint32_t id) {
    return std::find(WaveInfo::kTagIds.begin(), WaveInfo::kTagIds.end(), id) != WaveInfo::kTagIds.end();
}

// The INFO text of the id that the document shows for the file, up to its first zero: the table's
// row, else the first other sub-chunk of the id; empty when there is none.
std::string_view InfoText(const WaveInfo& wave, uint32_t id) {
    for (const InfoEntry& row : wave.m_tags)
        if (row.present && row.id == id) return row.text;
    for (const ExtraInfoEntry& extra : wave.m_extraTags)
        if (extra.id == id) return std::string_view(extra.data).substr(0, extra.data.find('\0'));
    return {};
}

// The INFO texts of a file, the table's rows first, taken out of the record (which the next Open
// clears anyway): a long text is not held twice.
std::vector<std::pair<uint32_t, std::string>> TakeInfoTexts(WaveInfo& wave) {
    std::vector<std::pair<uint32_t, std::string>> texts;
    for (InfoEntry& row : wave.m_tags)
        if (row.present) texts.emplace_back(row.id, std::move(row.text));
    for (ExtraInfoEntry& extra : wave.m_extraTags) {
        if (std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.first == extra.id; })) continue;
        extra.data.resize(std::min(extra.data.size(), extra.data.find('\0')));
        texts.emplace_back(extra.id, std::move(extra.data));
    }
    return texts;
}

// A cell straight into the output, decoded a piece at a time when `decode`, quoted when it must
// be. Decoding keeps every ASCII byte and makes none, so the bytes tell whether it must be.
void AppendCell(StandardOutput& out, std::string_view bytes, bool decode = true) {
    const bool quoted = CsvNeedsQuotes(bytes);
    if (quoted) out.Append('"');
    std::string part;
    const auto put = [&](std::string_view piece) {
        if (!quoted) return out.Append(piece);
        part.clear();
        AppendCsvQuoted(part, piece);
        out.Append(part);
    };
    if (decode)
        ForEachDecodedPiece(bytes, put);
    else
        put(bytes);
    if (quoted) out.Append('"');
}

// Whether the bytes show as this text by the one rule, compared a piece at a time.
bool DecodesTo(std::string_view bytes, std::string_view text) {
    bool same = true;
    ForEachDecodedPiece(bytes, [&](const std::string& piece) {
        same = same && text.starts_with(piece);
        if (same) text.remove_prefix(piece.size());
    });
    return same && text.empty();
}

}  // namespace

bool ExportCore(const std::vector<std::string>& files, StandardOutput& out, const FailureReport& report) {
    struct Row {
        std::string path;
        std::optional<BextChunk> bext;
        std::vector<std::pair<uint32_t, std::string>> info;
    };
    std::vector<Row> rows;
    std::vector<uint32_t> ids;  // of every file, the table's order first
    bool allGood = true;
    WaveInfo wave;
    wave.m_readBext = true;
    for (const std::string& path : files) {
        wave.SetMode(WaveInfo::kReadOnly);
        if (!wave.Open(path)) {
            report(path, wave.LastError().empty() ? "cannot open" : wave.LastError());
            allGood = false;
            continue;
        }
        wave.ParseFields();
        const std::string error = !wave.LastError().empty() ? wave.LastError() : !wave.IsRiffWave() ? "not a RIFF WAVE file" : "";
        wave.Close();
        if (!error.empty()) {
            report(path, error);
            allGood = false;
            continue;
        }
        Row row{path, std::move(wave.m_bext), TakeInfoTexts(wave)};
        for (const auto& [id, text] : row.info)
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        rows.push_back(std::move(row));
    }
    std::stable_sort(ids.begin(), ids.end(), [](uint32_t a, uint32_t b) {
        const auto rank = [](uint32_t id) {
            return size_t(std::find(WaveInfo::kTagIds.begin(), WaveInfo::kTagIds.end(), id) - WaveInfo::kTagIds.begin());
        };
        return rank(a) < rank(b);
    });

    CsvRow header = {"FileName"};
    for (const CoreColumn& column : kBextColumns) header.push_back(column.name);
    for (const uint32_t id : ids) header.push_back(DecodeText(FourCCText(id)));
    out.Append(CsvLine(header));
    for (Row& row : rows) {
        AppendCell(out, row.path, false);
        for (const CoreColumn& column : kBextColumns) {
            out.Append(',');
            std::string owned;
            AppendCell(out, FieldText(row.bext, column.field, owned));
        }
        for (const uint32_t id : ids) {
            out.Append(',');
            const auto at = std::find_if(row.info.begin(), row.info.end(), [&](const auto& t) { return t.first == id; });
            if (at != row.info.end()) AppendCell(out, at->second);
        }
        out.Append("\r\n");
        // Written: its texts go.
        row = Row();
    }
    return allGood;
}

namespace {

// What a header name stands for. Only kBext uses field and only kInfo uses id; kIgnored remains
// for the translated time column, whose cells are never written.
struct Column {
    enum Kind { kFileName, kBext, kInfo, kIgnored } kind = kIgnored;
    BextChunk::Field field = BextChunk::kFieldCount;
    uint32_t id = 0;
    std::string name;
};

// A change that a dry run shows. The cell stays in its row and an INFO text in the record, which a
// dry run leaves as the file holds it; a bext field is set for the next column's comparison, so
// its old text is kept here.
struct Change {
    std::string name;
    std::variant<std::string_view, std::string> was;
    std::string_view now;

    std::string_view Was() const {
        return std::visit([](const auto& text) { return std::string_view(text); }, was);
    }
};

}  // namespace

int ImportCore(std::string document, bool dryRun, std::chrono::milliseconds lockWait, StandardOutput& out,
               const FailureReport& report, std::string& usage) {
    std::vector<CsvRow> rows;
    if (!ParseCsv(document, rows, usage)) return 2;
    // Its cells are copies now: a long text is not held a second time through the saves.
    std::string().swap(document);
    if (rows.empty()) return usage = "the document is empty", 2;
    std::vector<Column> columns;
    int fileColumn = -1;
    for (const std::string& name : rows[0]) {
        Column column;
        column.name = name;
        uint32_t id = 0;
        const auto bext = std::find_if(kBextColumns.begin(), kBextColumns.end(),
                                       [&](const CoreColumn& c) { return name == c.name; });
        if (name == "FileName") {
            column.kind = Column::kFileName;
            fileColumn = int(columns.size());
        } else if (bext != kBextColumns.end()) {
            column.kind = Column::kBext;
            column.field = bext->field;
        } else if (ParseFourCC(name, id)) {
            column.kind = Column::kInfo;
            column.id = id;
        } else if (name != "TimeReference (translated)") {
            // Derived from TimeReference, which is the one to write.
            return usage = "the document has a column wavtag does not know: '" + Printable(name) + "'", 2;
        }
        columns.push_back(std::move(column));
    }
    if (fileColumn < 0) return usage = "the document has no FileName column", 2;

    bool allGood = true;
    WaveInfo wave;
    wave.m_readBext = true;
    for (size_t r = 1; r < rows.size(); ++r) {
        CsvRow& row = rows[r];
        row.resize(columns.size());
        if (std::all_of(row.begin(), row.end(), [](const std::string& c) { return c.empty(); })) continue;
        const std::string& path = row[size_t(fileColumn)];
        const std::string where = "row " + std::to_string(r + 1);
        // Every reason of the row at once, before its file is opened.
        std::vector<std::string> reasons;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (row[c].empty()) continue;
            std::string reason;
            BextChunk scratch;
            if (columns[c].kind == Column::kBext && !scratch.Set(columns[c].field, row[c], reason)) reasons.push_back(reason);
        }
        auto fail = [&](const std::vector<std::string>& why) {
            std::string joined;
            for (const std::string& w : why) joined += (joined.empty() ? "" : "; ") + w;
            report(path.empty() ? where : path, where + ": " + joined);
            allGood = false;
        };
        if (path.empty()) reasons.insert(reasons.begin(), "no FileName");
        if (!reasons.empty()) {
            fail(reasons);
            continue;
        }
        wave.SetMode(WaveInfo::kReadWrite);
        if (!wave.Open(path)) {
            fail({wave.LastError().empty() ? "cannot open" : wave.LastError()});
            continue;
        }
        if (!dryRun && !wave.Lock(lockWait)) {
            const std::string why = wave.LastError();
            wave.Close();
            fail({why});
            continue;
        }
        wave.Parse();
        if (!wave.LastError().empty() || !wave.IsRiffWave()) {
            const std::string why = wave.LastError().empty() ? "not a RIFF WAVE file" : wave.LastError();
            wave.Close();
            fail({why});
            continue;
        }
        std::vector<Change> changes;
        bool bextChanged = false, infoChanged = false;
        for (size_t c = 0; c < columns.size(); ++c) {
            const std::string& cell = row[c];
            if (cell.empty()) continue;
            const Column& column = columns[c];
            if (column.kind == Column::kBext) {
                std::string owned;
                const std::string_view was = FieldText(wave.m_bext, column.field, owned);
                // A cell as the file shows it is no change: the text keeps its bytes.
                if (DecodesTo(was, cell)) continue;
                if (dryRun) changes.push_back({"bext." + std::string(BextChunk::NameOf(column.field)), std::string(was), cell});
                if (!wave.m_bext) wave.m_bext.emplace();
                std::string reason;
                wave.m_bext->Set(column.field, cell, reason);
                bextChanged = true;
            } else if (column.kind == Column::kInfo) {
                // A dry run leaves the record alone: a later column of the id meets the earlier cell.
                const auto earlier = std::find_if(changes.rbegin(), changes.rend(),
                                                  [&](const Change& change) { return change.name == column.name; });
                const std::string_view current = earlier != changes.rend() ? earlier->now : InfoText(wave, column.id);
                if (DecodesTo(current, cell)) continue;
                if (!IsTableId(column.id)) {
                    reasons.push_back("'" + Printable(column.name) + "' is not an INFO id that wavtag writes");
                    continue;
                }
                // A save moves the cell into the record; a dry run only shows it.
                if (dryRun) {
                    changes.push_back({column.name, current, cell});
                } else {
                    wave.SetTag(column.id, std::move(row[c]));
                }
                infoChanged = true;
            }
        }
        if (!reasons.empty()) {
            wave.Close();
            fail(reasons);
            continue;
        }
        if (dryRun) {
            // Shown before the record goes: the old texts are still in it.
            if (changes.empty()) {
                AppendPrintable(out, path);
                out.Append(": no change\n");
            }
            for (const Change& change : changes) {
                AppendPrintable(out, path);
                out.Append(": ");
                out.Append(change.name);
                out.Append('=');
                AppendPrintable(out, change.now);
                out.Append(" (was ");
                if (change.Was().empty())
                    out.Append("none");
                else
                    AppendShownText(out, change.Was());
                out.Append(")\n");
            }
            wave.Close();
            continue;
        }
        const bool written = (!bextChanged || wave.WriteBext()) && (!infoChanged || wave.WriteInfo());
        const std::string why = wave.LastError();
        const bool closed = wave.Close();
        if (!written || !closed) fail({why.empty() ? "cannot save" : why});
    }
    return allGood ? 0 : 1;
}
