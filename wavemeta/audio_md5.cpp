#include "wavemeta/audio_md5.h"

#include <memory>

// The low-level digest calls: they pull only the MD5 code (its assembly) out of the static
// library, not the provider machinery of EVP.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include "wavemeta/wave_info.h"

namespace {

// Large enough that a read costs little per byte, small enough to stay in the cache.
constexpr size_t kBlock = 1 << 20;

}  // namespace

bool AudioMd5(WaveInfo& wave, Md5Digest& digest, std::string& reason) {
    const RiffChunk* data = wave.Layout().Data();
    if (!data) {
        reason = "it has no data chunk";
        return false;
    }
    WaveFile& file = wave.m_file;
    const uint64_t start = data->pos + 8;
    const uint64_t end = data->payloadEnd;
    if (data->truncated) {
        reason = "its data chunk runs past the end of the file";
        return false;
    }
    MD5_CTX context;
    MD5_Init(&context);
    const std::unique_ptr<char[]> block(new char[kBlock]);
    for (uint64_t pos = start; pos < end;) {
        const size_t want = size_t(std::min<uint64_t>(kBlock, end - pos));
        const size_t got = file.ReadAt(pos, block.get(), want);
        if (got != want) {
            reason = file.Failed() ? file.LastError() : "the file ends inside its audio";
            return false;
        }
        MD5_Update(&context, block.get(), got);
        pos += got;
    }
    MD5_Final(digest.data(), &context);
    return true;
}

bool StoredMd5(WaveInfo& wave, Md5Digest& digest) {
    for (const RiffChunk& chunk : wave.Layout().chunks) {
        if (chunk.id != FourCC("MD5 ")) continue;
        if (chunk.size != 16) return false;
        return wave.m_file.ReadAt(chunk.pos + 8, digest.data(), 16) == 16;
    }
    return false;
}

std::string Md5Hex(const Md5Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t b : digest) {
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 0xF]);
    }
    return hex;
}
