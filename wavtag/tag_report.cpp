#include "wavtag/tag_report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/text_decode.h"
#include "wavemeta/bext_chunk.h"
#include "wavemeta/wave_info.h"
#include "wavtag/standard_output.h"

namespace {

// Every present tag, table rows first, then the other sub-chunks in file order, each up to its
// first zero byte.
// With everyText, an id of the table that the file holds more than once gives each of its texts,
// in file order; else only the one that wins.
template <typename Visit>
void ForEachTag(const WaveInfo& wave, Visit visit, bool everyText = false) {
    for (const InfoEntry& row : wave.m_tags) {
        if (!row.present) continue;
        bool repeated = false;
        if (everyText)
            for (const ExtraInfoEntry& again : wave.m_repeatedTags)
                if (again.id == row.id) {
                    visit(row.id, std::string_view(again.data));
                    repeated = true;
                }
        if (!repeated) visit(row.id, std::string_view(row.text));
    }
    for (const ExtraInfoEntry& extra : wave.m_extraTags)
        visit(extra.id, std::string_view(extra.data).substr(0, extra.data.find('\0')));
}

bool IsControl(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// A std::string taking the pieces, for the short texts.
struct StringOut {
    std::string& s;
    void Append(std::string_view bytes) { s.append(bytes); }
};

// Control characters as \xNN, the rest as it is.
template <typename Out>
void AppendEscaped(Out& out, std::string_view bytes) {
    for (auto it = bytes.begin(); it != bytes.end();) {
        const auto control = std::find_if(it, bytes.end(), IsControl);
        out.Append(std::string_view(&*it, size_t(control - it)));
        if (control == bytes.end()) break;
        static constexpr char kHex[] = "0123456789ABCDEF";
        const unsigned char u = static_cast<unsigned char>(*control);
        const char escape[4] = {'\\', 'x', kHex[u >> 4], kHex[u & 0xF]};
        out.Append(std::string_view(escape, 4));
        it = control + 1;
    }
}

void AppendPrintable(std::string& out, std::string_view bytes) {
    StringOut sink{out};
    AppendEscaped(sink, bytes);
}

constexpr uint64_t kEveryByte = 0x0101010101010101u;

// Whether any of the eight bytes is below 0x20 or above 0x7E, tested all at once: the first term
// flags a byte below 0x20, the second one above 0x7E.
bool HasOther(uint64_t bytes) {
    return (((bytes - kEveryByte * 0x20) & ~bytes) | (bytes + kEveryByte) | bytes) & kEveryByte * 0x80;
}

uint64_t Load8(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Printable ASCII, which most tags and paths are: shown as it is, with nothing to decode or
// escape. Tested eight bytes at a time, the last eight overlapping the ones before.
bool IsPlain(std::string_view bytes) {
    const char* p = bytes.data();
    const size_t n = bytes.size();
    if (n < 8) {
        for (size_t i = 0; i < n; ++i)
            if (static_cast<unsigned char>(p[i] - 0x20) >= 0x5F) return false;
        return true;
    }
    for (size_t i = 0; i + 8 < n; i += 8)
        if (HasOther(Load8(p + i))) return false;
    return !HasOther(Load8(p + n - 8));
}

// ASCII, control characters and all, decodes to itself: only the escapes are left to make.
bool IsAscii(std::string_view bytes) {
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8)
        if (Load8(bytes.data() + i) & kEveryByte * 0x80) return false;
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}

}  // namespace

std::string Printable(const std::string& bytes) {
    std::string out;
    AppendPrintable(out, bytes);
    return out;
}

void AppendPrintable(StandardOutput& out, std::string_view bytes) { AppendEscaped(out, bytes); }

void AppendShownText(StandardOutput& out, std::string_view bytes) {
    if (IsPlain(bytes)) {
        out.Append(bytes);
        return;
    }
    if (IsAscii(bytes)) {
        AppendEscaped(out, bytes);
        return;
    }
    // Each piece escaped whole first: the output writes a large piece straight out, while short
    // ones gather in its buffer until the report ends, a long text's worth of them.
    std::string shown;
    ForEachDecodedPiece(bytes, [&](const std::string& decoded) {
        shown.clear();
        AppendPrintable(shown, decoded);
        out.Append(shown);
    });
}

namespace {

// Escapes decoded text for JSON into `out`: a quote and a backslash get a backslash, control
// characters become \u00XX.
template <typename Out>
void AppendJsonEscaped(Out& out, std::string_view text) {
    for (auto it = text.begin(); it != text.end();) {
        const auto special = std::find_if(it, text.end(), [](char c) {
            const unsigned char u = static_cast<unsigned char>(c);
            return c == '"' || c == '\\' || u < 0x20 || u == 0x7F;
        });
        out.Append(std::string_view(&*it, size_t(special - it)));
        if (special == text.end()) break;
        const unsigned char u = static_cast<unsigned char>(*special);
        char escaped[8];
        if (*special == '"' || *special == '\\') {
            escaped[0] = '\\';
            escaped[1] = *special;
            escaped[2] = 0;
        } else {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
        }
        out.Append(std::string_view(escaped));
        it = special + 1;
    }
}

// A text as a JSON string straight into the output: a long tag is not copied on its way, unless
// it must be decoded.
void AppendJsonText(StandardOutput& out, std::string_view bytes) {
    out.Append('"');
    if (IsPlain(bytes))
        AppendJsonEscaped(out, bytes);
    else
        ForEachDecodedPiece(bytes, [&](const std::string& decoded) { AppendJsonEscaped(out, decoded); });
    out.Append('"');
}

}  // namespace

std::string JsonString(const std::string& bytes) {
    std::string out = "\"";
    StringOut sink{out};
    AppendJsonEscaped(sink, DecodeText(bytes));
    return out + "\"";
}

namespace {

// The format lines of the formats shown so far, by their five fields: a run over many files
// meets few formats, and the texts follow from those fields alone.
class FormatLines {
public:
    const std::string& For(WaveInfo& wave) {
        const Key key{uint64_t(wave.m_formatTag) | uint64_t(wave.m_channels) << 16 | uint64_t(wave.m_bitsPerSample) << 32,
                      uint64_t(wave.m_samplesPerSec) | uint64_t(wave.m_avgBytesPerSec) << 32};
        for (size_t i = 0; i < m_known.size(); ++i) {
            if (m_known[i].key != key) continue;
            // The format met last is looked at first next time.
            if (i > 0) std::swap(m_known[i], m_known[0]);
            return m_known[0].lines;
        }
        if (m_known.size() == kMostKept) m_known.pop_back();
        wave.DescribeAll();
        std::string lines;
        for (const auto& [label, text] : {std::pair<const char*, const std::string&>{"\nFormat: ", wave.m_formatName},
                                          {"\nChannels: ", wave.m_channelsDesc},
                                          {"\nSamples/sec: ", wave.m_sampleRateDesc},
                                          {"\nData rate: ", wave.m_dataRateDesc},
                                          {"\nBits/sample: ", wave.m_bitsDesc}}) {
            lines += label;
            lines += text;
        }
        lines += '\n';
        m_known.insert(m_known.begin(), {key, std::move(lines)});
        return m_known[0].lines;
    }

private:
    static constexpr size_t kMostKept = 32;
    struct Key {
        uint64_t high;
        uint64_t low;
        bool operator==(const Key&) const = default;
    };
    struct Known {
        Key key;
        std::string lines;
    };
    std::vector<Known> m_known;
};

}  // namespace

constexpr size_t kLongText = 4096;

namespace {

// The fields a bext chunk shows: its texts when not empty, its numbers always, the UMID when it
// has one, the loudness values from version 2 on, which first holds them.
// The coding history, which can be long, is a view of the chunk.
template <typename Visit>
void ForEachBextField(const BextChunk& bext, Visit visit) {
    std::string owned;
    for (int i = 0; i < BextChunk::kFieldCount; ++i) {
        const auto field = BextChunk::Field(i);
        const bool loudness = field >= BextChunk::kLoudnessValue && field <= BextChunk::kMaxShortTermLoudness;
        if (loudness && bext.Version() < 2) continue;
        const std::string_view text =
            field == BextChunk::kCodingHistory ? bext.CodingHistory() : std::string_view(owned = bext.Text(field));
        if (text.empty() && field != BextChunk::kTimeReference && field != BextChunk::kVersion) continue;
        visit(field, text, loudness);
    }
}

}  // namespace

void AppendPlainReport(StandardOutput& out, const std::string& path, WaveInfo& wave) {
    static FormatLines formats;
    out.Append("File: ");
    if (IsPlain(path)) {
        out.Append(path);
    } else {
        std::string shown;
        AppendPrintable(shown, path);
        out.Append(shown);
    }
    out.Append(formats.For(wave));
    ForEachTag(wave, [&out](uint32_t id, std::string_view text) {
        const char idBytes[4] = {char(id & 0xFF), char(id >> 8 & 0xFF), char(id >> 16 & 0xFF), char(id >> 24 & 0xFF)};
        const std::string_view idText(idBytes, 4);
        // The id's four bytes and four plain ones make a word to test at once.
        // A long text goes out as it is, not through a line built in place.
        if (!HasOther(uint64_t(id) | kEveryByte * 'A' << 32) && text.size() < kLongText && IsPlain(text)) {
            // The usual line, in one piece.
            char* line = out.Room(text.size() + 6);
            std::memcpy(line, idBytes, 4);
            line[4] = '=';
            std::memcpy(line + 5, text.data(), text.size());
            line[5 + text.size()] = '\n';
            out.Added(text.size() + 6);
            return;
        }
        AppendShownText(out, idText);
        out.Append('=');
        AppendShownText(out, text);
        out.Append('\n');
    });
    if (!wave.m_bext) return;
    ForEachBextField(*wave.m_bext, [&](BextChunk::Field field, std::string_view text, bool) {
        out.Append("bext.");
        out.Append(std::string_view(BextChunk::NameOf(field)));
        out.Append('=');
        AppendShownText(out, text);
        if (field == BextChunk::kTimeReference && wave.m_samplesPerSec) {
            out.Append(" (");
            out.Append(SampleTime(wave.m_bext->TimeReference(), wave.m_samplesPerSec));
            out.Append(')');
        }
        out.Append('\n');
    });
}

namespace {

// "path" as JSON text, and for a path that is not UTF-8, whose text names another file, also
// "pathHex": its bytes, two hex digits each, which turn back into the very name.
std::string JsonPath(const std::string& path) {
    std::string out = "\"path\": " + JsonString(path);
    if (DecodeText(path) == path) return out;
    static constexpr char kHex[] = "0123456789abcdef";
    out += ", \"pathHex\": \"";
    for (const char c : path) {
        out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
        out.push_back(kHex[static_cast<unsigned char>(c) & 0xF]);
    }
    return out + "\"";
}

}  // namespace

void AppendJsonReport(StandardOutput& out, const std::string& path, const WaveInfo& wave) {
    std::string head = "{" + JsonPath(path) + ", \"name\": " + JsonString(wave.m_fileName);
    head += ", \"format\": " + JsonString(wave.m_formatName);
    head += ", \"channels\": " + JsonString(wave.m_channelsDesc);
    head += ", \"samplesPerSec\": " + JsonString(wave.m_sampleRateDesc);
    head += ", \"dataRate\": " + JsonString(wave.m_dataRateDesc);
    head += ", \"bitsPerSample\": " + JsonString(wave.m_bitsDesc);
    head += ", \"tags\": {";
    out.Append(head);
    // An id that the file holds more than once gets an array of its texts in file order: two
    // equal keys would hide all but one. The texts are the record's own, not copies.
    std::vector<std::pair<std::string, std::vector<std::string_view>>> byId;
    std::unordered_map<std::string, size_t> indexOf;
    // Grouped by the key as a parser sees it: two ids of different bytes can decode alike.
    ForEachTag(
        wave,
        [&](uint32_t id, std::string_view text) {
            std::string key = JsonString(FourCCText(id));
            const auto [at, added] = indexOf.try_emplace(key, byId.size());
            if (added)
                byId.push_back({std::move(key), {text}});
            else
                byId[at->second].second.push_back(text);
        },
        /*everyText=*/true);
    for (size_t i = 0; i < byId.size(); ++i) {
        const auto& [key, texts] = byId[i];
        if (i) out.Append(", ");
        out.Append(key);
        out.Append(": ");
        if (texts.size() == 1) {
            AppendJsonText(out, texts[0]);
            continue;
        }
        out.Append('[');
        for (size_t k = 0; k < texts.size(); ++k) {
            if (k) out.Append(", ");
            AppendJsonText(out, texts[k]);
        }
        out.Append(']');
    }
    out.Append("}");
    if (wave.m_bext) {
        // The numbers as JSON numbers; the texts by the one decoding rule, straight into the output.
        out.Append(", \"bext\": {");
        bool first = true;
        ForEachBextField(*wave.m_bext, [&](BextChunk::Field field, std::string_view text, bool loudness) {
            out.Append(first ? "\"" : ", \"");
            first = false;
            out.Append(std::string_view(BextChunk::NameOf(field)));
            out.Append("\": ");
            const bool number = loudness || field == BextChunk::kTimeReference || field == BextChunk::kVersion;
            if (number)
                out.Append(text);
            else
                AppendJsonText(out, text);
            if (field == BextChunk::kTimeReference && wave.m_samplesPerSec) {
                out.Append(", \"TimeReferenceTime\": ");
                out.Append(JsonString(SampleTime(wave.m_bext->TimeReference(), wave.m_samplesPerSec)));
            }
        });
        out.Append("}");
    }
    out.Append("}");
}

std::string JsonError(const std::string& path, const std::string& reason) {
    return "{" + JsonPath(path) + ", \"error\": " + JsonString(reason) + "}";
}
