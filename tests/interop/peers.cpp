/*
 * Reads WAV files through outside tools and libraries and returns plain maps, strings and structs
 * that tests can compare. The command-line readers build an argv, run it through RunChecked, which
 * throws on a non-zero exit, and parse what the tool printed. The library readers open the file
 * anew in each call and release it before returning. WalkRaw depends on none of them: it splits
 * the bytes into chunks, which FindChunk, InfoLists and SubChunks then search. TableKeys ties the
 * INFO ids to the name each peer uses.
 */
#include "peers.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <stdexcept>
#include <taglib/infotag.h>
#include <taglib/wavfile.h>

#include "tests/support/wav_builder.h"

namespace interop {

namespace {

// Joined with spaces for the message only; the command itself runs from the argv.
std::string Describe(const std::vector<std::string>& argv, const ProcessResult& r) {
    std::string cmd;
    for (const std::string& a : argv) cmd += (cmd.empty() ? "" : " ") + a;
    return cmd + " exited with " + std::to_string(r.exitCode) + ": " + r.err;
}

ProcessResult RunChecked(const std::vector<std::string>& argv) {
    ProcessResult r = Run(argv);
    if (r.exitCode != 0) throw std::runtime_error(Describe(argv, r));
    return r;
}

using testwav::ReadU32;

}  // namespace

// Never throws on damage: a foreign header, RF64 included, gives an empty result with clean false,
// and a damaged body gives the chunks found so far.
RawRiff WalkRaw(const std::string& bytes) {
    RawRiff riff;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return riff;
    riff.riffSize = ReadU32(bytes, 4);
    // The stored size leaves out the first 8 bytes of the file. Widening before the addition
    // matters: 0xFFFFFFFE + 8 would wrap to 6 in 32 bits.
    const uint64_t riffEnd = riff.riffSize == 0xFFFFFFFF ? bytes.size() : uint64_t(riff.riffSize) + 8;
    // Bytes behind the RIFF data are ignored, and a size larger than the file is cut to what
    // exists.
    const uint64_t end = std::min<uint64_t>(riffEnd, bytes.size());
    uint64_t pos = 12;
    riff.clean = riffEnd <= bytes.size();
    while (pos + 8 <= end) {
        RawChunk c;
        c.id = bytes.substr(pos, 4);
        c.pos = pos;
        c.size = ReadU32(bytes, pos + 4);
        uint64_t payloadEnd = pos + 8 + c.size;
        if (c.id == "data" && c.size == 0xFFFFFFFF) payloadEnd = bytes.size();
        // A chunk that runs over keeps its stored size but gets only the payload that is there,
        // and the walk ends after it.
        if (payloadEnd > end) {
            riff.clean = false;
            payloadEnd = end;
        }
        c.payload = bytes.substr(pos + 8, payloadEnd - pos - 8);
        riff.chunks.push_back(std::move(c));
        // The header is 8 bytes, so this parity is the payload's: 5 bytes at pos 12 end at 25, and
        // the next chunk starts at 26. It uses the real length, not the stored one, which is odd
        // for piped data.
        pos = payloadEnd + (payloadEnd - pos) % 2;
    }
    // Differs when up to 7 stray bytes remain, or when the last pad byte is missing and pos is one
    // past the end.
    if (pos != end) riff.clean = false;
    return riff;
}

// Returns the first match. The pointer leads into riff, so riff must outlive it.
const RawChunk* FindChunk(const RawRiff& riff, const std::string& id) {
    for (const RawChunk& c : riff.chunks)
        if (c.id == id) return &c;
    return nullptr;
}

// The pointers lead into riff as well. A payload under four bytes just compares unequal.
std::vector<const RawChunk*> InfoLists(const RawRiff& riff) {
    std::vector<const RawChunk*> lists;
    for (const RawChunk& c : riff.chunks)
        if (c.id == "LIST" && c.payload.compare(0, 4, "INFO") == 0) lists.push_back(&c);
    return lists;
}

std::vector<std::pair<std::string, std::string>> SubChunks(const RawChunk& list) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string& p = list.payload;
    // Steps over the list type, which is not checked here.
    size_t pos = 4;
    while (pos + 8 <= p.size()) {
        const uint32_t size = ReadU32(p, pos + 4);
        // A last sub-chunk that claims too much gives the bytes that remain; the full size added
        // below then ends the loop.
        const size_t take = std::min<size_t>(size, p.size() - pos - 8);
        out.emplace_back(p.substr(pos, 4), p.substr(pos + 8, take));
        pos += 8 + size_t(size) + size % 2;
    }
    return out;
}

// Without a zero byte, find gives npos and the whole data is returned.
std::string TextOf(const std::string& data) { return data.substr(0, data.find('\0')); }

// A JSON value as the text it stands for: a string as it is, a number (exiftool prints numeric
// texts such as 1999 unquoted) as nlohmann prints it, which for whole numbers is as written.
std::string JsonText(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

TagMap FfprobeTags(const std::string& path) {
    const std::vector<std::string> argv = {"ffprobe", "-v", "error", "-show_entries", "format_tags",
                                           "-of", "json", path};
    const nlohmann::json doc = nlohmann::json::parse(RunChecked(argv).out);
    TagMap tags;
    // A file without tags gives an empty map. The contains checks must come first, because
    // operator[] on a const json needs the key to exist.
    if (doc.contains("format") && doc["format"].contains("tags"))
        for (const auto& [key, value] : doc["format"]["tags"].items()) tags[key] = JsonText(value);
    return tags;
}

FfprobeAudio FfprobeTagsAndSamples(const std::string& path) {
    const std::vector<std::string> argv = {"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                           "format_tags:stream=duration_ts", "-of", "json", path};
    const nlohmann::json doc = nlohmann::json::parse(RunChecked(argv).out);
    FfprobeAudio audio;
    if (doc.contains("format") && doc["format"].contains("tags"))
        for (const auto& [key, value] : doc["format"]["tags"].items()) audio.tags[key] = JsonText(value);
    // For WAV the stream's time base is one sample, so duration_ts counts samples. Without a
    // stream or a duration, samples stays -1.
    if (doc.contains("streams") && !doc["streams"].empty() && doc["streams"][0].contains("duration_ts"))
        audio.samples = doc["streams"][0]["duration_ts"].get<long long>();
    return audio;
}

TagMap ExiftoolRiffTags(const std::string& path) {
    // RIFF texts are bytes; without the charset option exiftool takes them as Latin-1.
    const std::vector<std::string> argv = {"exiftool", "-json", "-n", "-G1", "-a", "-charset",
                                           "RIFF=UTF8", "--", path};
    const nlohmann::json doc = nlohmann::json::parse(RunChecked(argv).out);
    // exiftool prints an array with one object for each file, and one path was given.
    if (!doc.is_array() || doc.size() != 1 || !doc[0].is_object())
        throw std::runtime_error("exiftool: expected one object for " + path);
    TagMap tags;
    // -G1 puts the group before each name, so "RIFF:Title" is stored as "Title" and keys of other
    // groups are dropped.
    for (const auto& [key, value] : doc[0].items())
        if (key.starts_with("RIFF:")) tags[key.substr(5)] = JsonText(value);
    return tags;
}

std::string FfmpegAudioMd5(const std::string& path) {
    const std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-i", path,
                                           "-map", "0:a", "-f", "md5", "-"};
    std::string out = RunChecked(argv).out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // The prefix check keeps empty or unexpected output from passing as a sum, where two such
    // results could compare equal.
    if (!out.starts_with("MD5=")) throw std::runtime_error("ffmpeg md5: unexpected output: " + out);
    return out;
}

// Reports a file that cannot be opened through opened, where SndfileStrings throws.
SndfileAudio SndfileRead(const std::string& path) {
    SndfileAudio audio;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return audio;
    audio.opened = true;
    audio.samplerate = info.samplerate;
    audio.channels = info.channels;
    // sf_readf_int counts frames, not values, so the buffer holds 4096 times the channel count.
    std::vector<int> block(size_t(4096) * size_t(info.channels));
    uint64_t h = 1469598103934665603ull;
    for (;;) {
        const sf_count_t got = sf_readf_int(f, block.data(), 4096);
        if (got <= 0) break;
        audio.frames += got;
        for (sf_count_t i = 0; i < got * info.channels; ++i) {
            const uint32_t s = uint32_t(block[size_t(i)]);
            // Takes each sample's four bytes from the lowest up by shifting, so the hash does not
            // depend on the machine's byte order.
            for (int b = 0; b < 32; b += 8) h = (h ^ (s >> b & 0xFF)) * 1099511628211ull;
        }
    }
    audio.hash = h;
    sf_close(f);
    return audio;
}

std::map<int, std::string> SndfileStrings(const std::string& path) {
    std::map<int, std::string> out;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    // There is no handle after a failed open, so the reason is asked for with null.
    if (!f) throw std::runtime_error("libsndfile cannot open " + path + ": " + sf_strerror(nullptr));
    // The texts belong to f, so they are copied into the map before sf_close.
    for (int id = SF_STR_FIRST; id <= SF_STR_LAST; ++id)
        if (const char* s = sf_get_string(f, id)) out[id] = s;
    sf_close(f);
    return out;
}

// The false turns off reading the audio properties, as only the tags are needed.
TagMap TaglibInfoFields(const std::string& path) {
    TagLib::RIFF::WAV::File file(path.c_str(), false);
    if (!file.isValid()) throw std::runtime_error("TagLib cannot open " + path);
    TagMap out;
    // The id is bytes with a length, so the size is passed along; to8Bit(true) gives UTF-8.
    for (const auto& [id, text] : file.InfoTag()->fieldListMap())
        out[std::string(id.data(), id.size())] = text.to8Bit(true);
    return out;
}

bool TaglibSaveTitle(const std::string& path, const std::string& title) {
    TagLib::RIFF::WAV::File file(path.c_str(), false);
    if (!file.isValid()) return false;
    // Changes only the tag in memory; the file changes in save. The encoding is named because
    // TagLib would otherwise take the bytes as Latin-1.
    file.InfoTag()->setTitle(TagLib::String(title, TagLib::String::UTF8));
    return file.save();
}

TagMap TaglibNamedFields(const std::string& path) {
    TagLib::RIFF::WAV::File file(path.c_str(), false);
    if (!file.isValid()) throw std::runtime_error("TagLib cannot open " + path);
    // The tag belongs to file and is valid only while file lives.
    const TagLib::RIFF::Info::Tag* tag = file.InfoTag();
    const std::pair<const char*, TagLib::String> fields[] = {
        {"title", tag->title()}, {"artist", tag->artist()}, {"album", tag->album()},
        {"comment", tag->comment()}, {"genre", tag->genre()},
    };
    TagMap out;
    for (const auto& [name, text] : fields)
        if (!text.isEmpty()) out[name] = text.to8Bit(true);
    return out;
}

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid. Where ffprobe has no name of its own the id is repeated; 0 is free to mean none because
// the SF_STR_* ids start at 1.
const std::vector<PeerKeys>& TableKeys() {
    // ffprobe names ten ids and shows the rest as they are; libsndfile reads eight.
    static const std::vector<PeerKeys> keys = {
        {"IARL", "IARL", "ArchivalLocation", 0},
        {"IART", "artist", "Artist", SF_STR_ARTIST},
        {"ICMS", "ICMS", "Commissioned", 0},
        {"ICMT", "comment", "Comment", SF_STR_COMMENT},
        {"ICOP", "copyright", "Copyright", SF_STR_COPYRIGHT},
        {"ICRD", "date", "DateCreated", SF_STR_DATE},
        {"ICRP", "ICRP", "Cropped", 0},
        {"IDIM", "IDIM", "Dimensions", 0},
        {"IDPI", "IDPI", "DotsPerInch", 0},
        {"IENG", "IENG", "Engineer", 0},
        {"IGNR", "genre", "Genre", SF_STR_GENRE},
        {"IKEY", "IKEY", "Keywords", 0},
        {"ILGT", "ILGT", "Lightness", 0},
        {"IMED", "IMED", "Medium", 0},
        {"INAM", "title", "Title", SF_STR_TITLE},
        {"IPLT", "IPLT", "NumColors", 0},
        {"IPRD", "album", "Product", SF_STR_ALBUM},
        {"ISBJ", "ISBJ", "Subject", 0},
        {"ISFT", "encoder", "Software", SF_STR_SOFTWARE},
        {"ISHP", "ISHP", "Sharpness", 0},
        {"ISRC", "ISRC", "Source", 0},
        {"ISRF", "ISRF", "SourceForm", 0},
        {"ITCH", "encoded_by", "Technician", 0},
        {"ISMP", "timecode", "TimeCode", 0},
        {"IDIT", "IDIT", "DateTimeOriginal", 0},
    };
    return keys;
}

const PeerKeys* KeysOf(const std::string& id) {
    // Compares the characters, as id is a std::string. An id outside the table gives null.
    for (const PeerKeys& k : TableKeys())
        if (id == k.id) return &k;
    return nullptr;
}

}  // namespace interop
