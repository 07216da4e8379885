/*
 * Assembles RIFF bytes as strings, from little-endian numbers through chunks to a whole file, and
 * manages the files and folders tests use. Ids and given sizes are not checked, so malformed
 * layouts can be built as well. TempDir and CurrentFolder undo their change in the destructor and
 * ignore errors there, since a destructor must not throw.
 */
#include "wav_builder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace testwav {

std::string U32(uint32_t v) {
    // The lowest byte goes first: 0x00012345 becomes 45 23 01 00.
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

std::string U16(uint16_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }

uint16_t ReadU16(const std::string& bytes, uint64_t pos) {
    // Subtracting after the first test avoids pos + 2, which could wrap for a huge pos. With 5
    // bytes, pos 3 passes and pos 4 throws.
    if (pos > bytes.size() || bytes.size() - pos < 2) throw std::out_of_range("ReadU16 past the end");
    // Where char is signed, a byte such as 0xFF would widen to -1 and fill the upper bits, hence
    // uint8_t first.
    return uint16_t(uint8_t(bytes[pos]) | uint8_t(bytes[pos + 1]) << 8);
}

uint32_t ReadU32(const std::string& bytes, uint64_t pos) {
    if (pos > bytes.size() || bytes.size() - pos < 4) throw std::out_of_range("ReadU32 past the end");
    return uint32_t(ReadU16(bytes, pos)) | uint32_t(ReadU16(bytes, pos + 2)) << 16;
}

std::string Chunk(const std::string& id, const std::string& payload, bool pad) {
    std::string out = id + U32(uint32_t(payload.size())) + payload;
    // The pad byte is not counted in the size field: 3 payload bytes give size 3 and 12 bytes in
    // all.
    if (pad && payload.size() % 2) out.push_back('\0');
    return out;
}

std::string ChunkWithSize(const std::string& id, uint32_t size, const std::string& payload) {
    return id + U32(size) + payload;
}

std::string FmtChunk(uint16_t formatTag, uint16_t channels, uint32_t samplesPerSec,
                     uint32_t avgBytesPerSec, uint16_t blockAlign, uint16_t bits) {
    return Chunk("fmt ", U16(formatTag) + U16(channels) + U32(samplesPerSec) + U32(avgBytesPerSec) +
                             U16(blockAlign) + U16(bits));
}

std::string InfoList(const std::vector<std::pair<std::string, std::string>>& subChunks) {
    std::string payload = "INFO";
    for (const auto& [id, data] : subChunks) payload += Chunk(id, data);
    return Chunk("LIST", payload);
}

std::string InfoText(const std::string& text) { return text + std::string(1, '\0'); }

std::string Riff(const std::string& chunks) {
    // The 4 counts "WAVE". CommonWave with 2 audio bytes and no tail has 24 + 10 bytes of chunks,
    // so the field says 38 and the file has 46 bytes.
    return "RIFF" + U32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks;
}

std::string CommonWave(const std::string& audio, const std::string& tail) {
    return Riff(FmtChunk() + Chunk("data", audio) + tail);
}

std::string Audio(size_t n, uint8_t seed) {
    std::string out(n, '\0');
    uint32_t x = seed;
    for (char& c : out) {
        // Unsigned arithmetic wraps, so one seed gives the same bytes each time. The byte comes
        // from bits 16 to 23, as the low bits of such a generator repeat quickly.
        x = x * 1103515245u + 12345u;
        c = char(x >> 16);
    }
    return out;
}

// The phrase must not be empty unless n is 0, or the loop never ends.
std::string Long(size_t n, const std::string& phrase) {
    std::string out;
    while (out.size() < n) out += phrase;
    out.resize(n);
    if (n > 0) out.back() = '.';
    return out;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wavemeta-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken rights from the folder; without write permission its entries could not
    // be removed.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    const auto path = m_path / name;
    WriteFile(path, bytes);
    return path.string();
}

std::vector<std::string> TempDir::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The old folder is stored before the change, so the destructor can go back to it.
CurrentFolder::CurrentFolder(const std::filesystem::path& folder) : m_old(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(m_old, ignored);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open leaves the stream failed too, so this check also reports that.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace testwav
