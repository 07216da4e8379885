#pragma once
// Builds RIFF WAVE files in memory, chunk by chunk, so that each test shows its layout; and
// temporary folders to put them in.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testwav {

std::string U32(uint32_t value);
std::string U16(uint16_t value);
// The little-endian numbers at pos; throws std::out_of_range when they run past the end.
uint16_t ReadU16(const std::string& bytes, uint64_t pos);
uint32_t ReadU32(const std::string& bytes, uint64_t pos);

// One chunk: id, size field (the payload's length unless given), payload, pad byte when odd.
std::string Chunk(const std::string& id, const std::string& payload, bool pad = true);
std::string ChunkWithSize(const std::string& id, uint32_t size, const std::string& payload);

// A 16-byte PCM format chunk.
std::string FmtChunk(uint16_t formatTag = 1, uint16_t channels = 2, uint32_t samplesPerSec = 44100,
                     uint32_t avgBytesPerSec = 176400, uint16_t blockAlign = 4, uint16_t bits = 16);

// A LIST chunk of type INFO whose sub-chunks are given as (id, raw data) pairs, each padded.
std::string InfoList(const std::vector<std::pair<std::string, std::string>>& subChunks);
// An INFO sub-chunk for a text with its terminating zero, as most writers store it.
std::string InfoText(const std::string& text);

// "RIFF", the size of what follows, "WAVE", then the chunks.
std::string Riff(const std::string& chunks);
// The common layout: a 16-byte fmt chunk, then a data chunk of n bytes, then the given tail.
std::string CommonWave(const std::string& audio, const std::string& tail = "");
// Audio bytes that vary, so that a shifted or overwritten byte shows.
std::string Audio(size_t n, uint8_t seed = 1);
// A text of exactly n bytes, the phrase repeated, ending in "." so that a cut end shows.
std::string Long(size_t n, const std::string& phrase = "A long comment that runs well past one hundred and fifty-nine bytes; ");

// A folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string Write(const std::string& name, const std::string& bytes) const;
    // The names in the folder, sorted: shows that no temporary file stays behind.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path m_path;
};

// While it lives, the process works in another folder; the one before comes back at the end.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_old;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testwav
