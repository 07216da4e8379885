#include "tag_report.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "text_decode.h"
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

}  // namespace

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

std::string JsonString(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : DecodeText(bytes)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (u < 0x20 || u == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out.push_back(c);
        }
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
    for (const auto& [id, text] : PresentTags(wave)) out += Printable(DecodeText(id)) + "=" + Printable(DecodeText(text)) + "\n";
    return out;
}

std::string JsonReport(const std::string& path, const WaveInfo& wave) {
    std::string out = "{\"path\": " + JsonString(path) + ", \"name\": " + JsonString(wave.m_fileName);
    out += ", \"format\": " + JsonString(wave.m_formatName);
    out += ", \"channels\": " + JsonString(wave.m_channelsDesc);
    out += ", \"samplesPerSec\": " + JsonString(wave.m_sampleRateDesc);
    out += ", \"dataRate\": " + JsonString(wave.m_dataRateDesc);
    out += ", \"bitsPerSample\": " + JsonString(wave.m_bitsDesc);
    // An id that the file holds more than once (outside the table, sub-chunks are kept as they
    // are) gets an array of its texts in file order: two equal keys would hide all but one.
    std::vector<std::pair<std::string, std::vector<std::string>>> byId;
    // Grouped by the key as a parser sees it: two ids of different bytes can decode alike.
    for (const auto& [id, text] : PresentTags(wave)) {
        const std::string key = JsonString(id);
        const auto same = std::find_if(byId.begin(), byId.end(), [&](const auto& entry) { return entry.first == key; });
        if (same == byId.end())
            byId.push_back({key, {text}});
        else
            same->second.push_back(text);
    }
    out += ", \"tags\": {";
    for (size_t i = 0; i < byId.size(); ++i) {
        const auto& [key, texts] = byId[i];
        out += (i ? ", " : "") + key + ": ";
        if (texts.size() == 1) {
            out += JsonString(texts[0]);
            continue;
        }
        out += "[";
        for (size_t k = 0; k < texts.size(); ++k) out += (k ? ", " : "") + JsonString(texts[k]);
        out += "]";
    }
    return out + "}}";
}

std::string JsonError(const std::string& path, const std::string& reason) {
    return "{\"path\": " + JsonString(path) + ", \"error\": " + JsonString(reason) + "}";
}
