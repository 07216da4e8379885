#include "tag_report.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "wave_info.h"

namespace {

// Every present tag, table rows first, then the other sub-chunks in file order.
std::vector<std::pair<std::string, std::string>> PresentTags(const WaveInfo& wave) {
    std::vector<std::pair<std::string, std::string>> tags;
    for (const InfoEntry& row : wave.m_tags)
        if (row.present) tags.emplace_back(FourCCText(row.id), row.text);
    for (const ExtraInfoEntry& extra : wave.m_extraTags) {
        const auto end = std::find(extra.data.begin(), extra.data.end(), '\0');
        tags.emplace_back(FourCCText(extra.id), std::string(extra.data.begin(), end));
    }
    return tags;
}

std::string Printable(const std::string& bytes) {
    std::string out;
    for (const unsigned char c : bytes) {
        if (c < 0x20 || c == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out.push_back(char(c));
        }
    }
    return out;
}

// Length of the UTF-8 sequence at s[i], or 0 when it is not well formed.
size_t Utf8Length(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (n == 2 && c < 0xC2) return 0;
    if (n == 3 && ((c == 0xE0 && byte(i + 1) < 0xA0) || (c == 0xED && byte(i + 1) >= 0xA0))) return 0;
    if (n == 4 && ((c == 0xF0 && byte(i + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && byte(i + 1) >= 0x90)))
        return 0;
    return n;
}

}  // namespace

std::string JsonString(const std::string& bytes) {
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const size_t n = Utf8Length(bytes, i);
        char escaped[8];
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(char(c));
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (n == 0) {
            // A Latin-1 byte: the code point of the same number.
            out.push_back(char(0xC0 | c >> 6));
            out.push_back(char(0x80 | (c & 0x3F)));
            ++i;
            continue;
        } else {
            out.append(bytes, i, n);
            i += n;
            continue;
        }
        ++i;
    }
    return out + "\"";
}

std::string PlainReport(const std::string& path, const WaveInfo& wave) {
    std::string out = "File: " + Printable(path) + "\n";
    out += "Format: " + wave.m_formatName + "\n";
    out += "Channels: " + wave.m_channelsDesc + "\n";
    out += "Samples/sec: " + wave.m_sampleRateDesc + "\n";
    out += "Data rate: " + wave.m_dataRateDesc + "\n";
    out += "Bits/sample: " + wave.m_bitsDesc + "\n";
    for (const auto& [id, text] : PresentTags(wave)) out += Printable(id) + "=" + Printable(text) + "\n";
    return out;
}

std::string JsonReport(const std::string& path, const WaveInfo& wave) {
    std::string out = "{\"path\": " + JsonString(path) + ", \"name\": " + JsonString(wave.m_fileName);
    out += ", \"format\": " + JsonString(wave.m_formatName);
    out += ", \"channels\": " + JsonString(wave.m_channelsDesc);
    out += ", \"samplesPerSec\": " + JsonString(wave.m_sampleRateDesc);
    out += ", \"dataRate\": " + JsonString(wave.m_dataRateDesc);
    out += ", \"bitsPerSample\": " + JsonString(wave.m_bitsDesc);
    out += ", \"tags\": {";
    bool first = true;
    for (const auto& [id, text] : PresentTags(wave)) {
        out += (first ? "" : ", ") + JsonString(id) + ": " + JsonString(text);
        first = false;
    }
    return out + "}}";
}

std::string JsonError(const std::string& path, const std::string& reason) {
    return "{\"path\": " + JsonString(path) + ", \"error\": " + JsonString(reason) + "}";
}
