#include "tag_report.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "text_decode.h"
#include "wave_info.h"

namespace {

// Every present tag, table rows first, then the other sub-chunks in file order, each up to its
// first zero byte.
template <typename Visit>
void ForEachTag(const WaveInfo& wave, Visit visit) {
    for (const InfoEntry& row : wave.m_tags)
        if (row.present) visit(row.id, std::string_view(row.text));
    for (const ExtraInfoEntry& extra : wave.m_extraTags)
        visit(extra.id, std::string_view(extra.data).substr(0, extra.data.find('\0')));
}

bool IsControl(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

void AppendPrintable(std::string& out, std::string_view bytes) {
    for (auto it = bytes.begin(); it != bytes.end();) {
        const auto control = std::find_if(it, bytes.end(), IsControl);
        out.append(it, control);
        if (control == bytes.end()) break;
        static constexpr char kHex[] = "0123456789ABCDEF";
        const unsigned char u = static_cast<unsigned char>(*control);
        out += "\\x";
        out.push_back(kHex[u >> 4]);
        out.push_back(kHex[u & 0xF]);
        it = control + 1;
    }
}

// Decoded by the one rule, then printable; plain ASCII, what most tags are, needs neither step.
void AppendText(std::string& out, std::string_view bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        out.append(bytes);
    else
        AppendPrintable(out, DecodeText(bytes));
}

}  // namespace

std::string Printable(const std::string& bytes) {
    std::string out;
    AppendPrintable(out, bytes);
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

void AppendPlainReport(std::string& out, const std::string& path, const WaveInfo& wave) {
    out += "File: ";
    AppendPrintable(out, path);
    for (const auto& [label, text] : {std::pair<const char*, const std::string&>{"\nFormat: ", wave.m_formatName},
                                      {"\nChannels: ", wave.m_channelsDesc},
                                      {"\nSamples/sec: ", wave.m_sampleRateDesc},
                                      {"\nData rate: ", wave.m_dataRateDesc},
                                      {"\nBits/sample: ", wave.m_bitsDesc}}) {
        out += label;
        out += text;
    }
    out += '\n';
    ForEachTag(wave, [&out](uint32_t id, std::string_view text) {
        AppendText(out, FourCCText(id));
        out += '=';
        AppendText(out, text);
        out += '\n';
    });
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
    ForEachTag(wave, [&byId](uint32_t id, std::string_view text) {
        const std::string key = JsonString(FourCCText(id));
        const auto same = std::find_if(byId.begin(), byId.end(), [&](const auto& entry) { return entry.first == key; });
        if (same == byId.end())
            byId.push_back({key, {std::string(text)}});
        else
            same->second.emplace_back(text);
    });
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
