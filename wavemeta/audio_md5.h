#pragma once
// The MD5 of a WAVE file's audio: the bytes of its data chunk and nothing else, as archives check
// them, and the 16-byte "MD5 " chunk that stores it.

#include <array>
#include <cstdint>
#include <string>

class WaveInfo;

using Md5Digest = std::array<uint8_t, 16>;

// Hashes the data chunk of the parsed record's open file in one pass, a block at a time (memory
// does not grow with the audio). False, with the reason, for a file without a data chunk or when
// a read fails or comes back short.
bool AudioMd5(WaveInfo& wave, Md5Digest& digest, std::string& reason);

// The digest stored in the file's "MD5 " chunk; false when it has none of 16 bytes.
bool StoredMd5(WaveInfo& wave, Md5Digest& digest);

std::string Md5Hex(const Md5Digest& digest);
