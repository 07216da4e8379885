#pragma once
// The programs and libraries that WaveInfo has to agree with, each behind a small call that the
// tests can compare: ffmpeg, ffprobe, exiftool and sox run as child processes (argv arrays, no
// shell), TagLib and libsndfile linked in. Also a plain RIFF walk of the file's bytes, so that a
// test can say which INFO ids a tool really wrote without asking WaveInfo.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/process.h"

namespace interop {

// id (four characters) -> text, or a tool's key -> text.
using TagMap = std::map<std::string, std::string>;

using testsupport::OnPath;
using testsupport::ProcessResult;
using testsupport::Require;
using testsupport::Run;

// --- the file's bytes ----------------------------------------------------------------------

struct RawChunk {
    std::string id;
    uint64_t pos = 0;   // offset of the id
    uint32_t size = 0;  // as stored
    std::string payload;
};

struct RawRiff {
    uint32_t riffSize = 0;
    std::vector<RawChunk> chunks;  // top level, up to the RIFF size (or the file's end)
    bool clean = false;            // every chunk whole, and they end exactly at the RIFF end
};

// Walks with the format's plain rules: a pad byte after every odd size; a data chunk sized
// FFFFFFFF (written to a pipe) runs to the end of the file.
RawRiff WalkRaw(const std::string& bytes);
const RawChunk* FindChunk(const RawRiff& riff, const std::string& id);
// The top-level LIST chunks of type INFO.
std::vector<const RawChunk*> InfoLists(const RawRiff& riff);
// The sub-chunks of a LIST INFO payload as (id, raw data), in file order.
std::vector<std::pair<std::string, std::string>> SubChunks(const RawChunk& list);
// A sub-chunk's data up to its first zero byte.
std::string TextOf(const std::string& data);

// --- command-line peers --------------------------------------------------------------------

// ffprobe's format tags (-show_entries format_tags -of json). Throws on a failed run.
TagMap FfprobeTags(const std::string& path);
// ffprobe's format tags and the length of the first audio stream in samples (its duration_ts,
// -1 when it gives none), from one run. Throws on a failed run.
struct FfprobeAudio {
    TagMap tags;
    long long samples = -1;
};
FfprobeAudio FfprobeTagsAndSamples(const std::string& path);
// exiftool's tags of group RIFF (-json -n -G1 -a), without the group prefix; texts read as UTF-8.
TagMap ExiftoolRiffTags(const std::string& path);
// The MD5 of the decoded audio as ffmpeg's md5 muxer prints it ("MD5=...").
std::string FfmpegAudioMd5(const std::string& path);

// --- library peers -------------------------------------------------------------------------

struct SndfileAudio {
    bool opened = false;
    int samplerate = 0;
    int channels = 0;
    long long frames = 0;
    uint64_t hash = 0;  // FNV-1a over every sample read as int
};
SndfileAudio SndfileRead(const std::string& path);
// sf_get_string for every SF_STR_* id that has a text.
std::map<int, std::string> SndfileStrings(const std::string& path);

// TagLib's RIFF INFO fields (id -> UTF-8 text); throws when TagLib cannot open the file.
TagMap TaglibInfoFields(const std::string& path);
// Sets the INFO title with TagLib and saves; false when TagLib cannot open or save the file.
bool TaglibSaveTitle(const std::string& path, const std::string& title);
// TagLib's InfoTag title(), artist(), album(), comment() and genre(), those that are not empty.
TagMap TaglibNamedFields(const std::string& path);

// --- the INFO ids and the names the peers give them, as observed ---------------------------

struct PeerKeys {
    const char* id;
    const char* ffprobe;   // ffprobe's key for the id
    const char* exiftool;  // exiftool's tag name (group RIFF)
    int sndfile;           // the SF_STR_* constant libsndfile maps it to, 0 for none
};
// The 25 ids of WaveInfo's table.
const std::vector<PeerKeys>& TableKeys();
const PeerKeys* KeysOf(const std::string& id);

}  // namespace interop
