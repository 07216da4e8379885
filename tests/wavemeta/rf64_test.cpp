// RF64 and BW64 files: the ds64 chunk's 64-bit sizes read, and kept true by every save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "wave_test_helpers.h"

using namespace testwav;

namespace {

std::string U64(uint64_t value) { return U32(uint32_t(value)) + U32(uint32_t(value >> 32)); }

// form ("RF64" or "BW64"), a ds64 chunk, fmt, a data chunk sized FFFFFFFF; its audio and what
// follows it are the caller's.
std::string Rf64Header(const std::string& form, uint64_t riffSize, uint64_t dataSize) {
    return form + U32(0xFFFFFFFF) + "WAVE" + "ds64" + U32(28) + U64(riffSize) + U64(dataSize) + U64(dataSize / 4) +
           U32(0) + FmtChunk() + "data" + U32(0xFFFFFFFF);
}

uint64_t Ds64RiffSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(28, '\0');
    in.read(head.data(), 28);
    return uint64_t(ReadU32(head, 20)) | uint64_t(ReadU32(head, 24)) << 32;
}

}  // namespace

TEST(Rf64, SmallFilesReadAndSaveWithTheDs64SizesKeptTrue) {
    for (const std::string form : {"RF64", "BW64"}) {
        SCOPED_TRACE(form);
        TempDir dir;
        const std::string audio = Audio(1001);
        const std::string list = InfoList({{"INAM", InfoText("Wide")}});
        const std::string header = Rf64Header(form, 0, audio.size());
        std::string file = header + audio + '\0' + list;
        // A data chunk of 1001 bytes whose size only the ds64 chunk knows, then a list: a reader
        // that took FFFFFFFF for "to the end" would make the list audio.
        file.replace(20, 8, U64(file.size() - 8));
        const std::string path = dir.Write("wide.wav", file);

        WaveInfo w;
        Load(w, path);
        EXPECT_TRUE(w.IsRiffWave());
        EXPECT_EQ(w.m_samplesPerSec, 44100u);
        EXPECT_EQ(Tag(w, "INAM"), "Wide");
        ASSERT_TRUE(w.Layout().Data());
        EXPECT_EQ(w.Layout().Data()->payloadEnd - w.Layout().Data()->pos - 8, audio.size());

        ASSERT_TRUE(Save(path, {{"ICMT", Long(5000)}}));
        WaveInfo bextSave;
        bextSave.SetMode(WaveInfo::kReadWrite);
        ASSERT_TRUE(bextSave.Open(path));
        bextSave.Parse();
        bextSave.m_bext.emplace();
        ASSERT_TRUE(bextSave.WriteBext()) << bextSave.LastError();
        ASSERT_TRUE(bextSave.Close());

        const std::string saved = ReadFile(path);
        EXPECT_EQ(saved.substr(0, 8), form + U32(0xFFFFFFFF)) << "the 32-bit size stays FFFFFFFF";
        EXPECT_EQ(Ds64RiffSize(path), saved.size() - 8);
        // Nothing before the list changed but the ds64 chunk's RIFF size.
        std::string kept = saved.substr(0, header.size() + audio.size());
        kept.replace(20, 8, file.substr(20, 8));
        EXPECT_TRUE(kept == file.substr(0, header.size() + audio.size()));
        Load(w, path);
        EXPECT_EQ(Tag(w, "ICMT"), Long(5000));
        EXPECT_EQ(Tag(w, "INAM"), "Wide");
    }
}

// A sparse file of 6 GiB: its read and its save cost a handful of reads, and it stays sparse.
TEST(Rf64, ASixGibFileReadsAndSavesInAHandfulOfReadsAndStaysSparse) {
    const uint64_t audioSize = 6ull << 30;
    const std::string list = InfoList({{"INAM", InfoText("Long take")}});
    const std::string header = Rf64Header("RF64", 0, audioSize);
    TempDir dir;
    const std::string path = (dir.Path() / "six.wav").string();
    std::string head = header;
    head.replace(20, 8, U64(header.size() + audioSize + list.size() - 8));
    WriteFile(path, head);
    std::filesystem::resize_file(path, head.size() + audioSize);
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << list;
    }
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    const uint64_t blocksBefore = uint64_t(st.st_blocks);

    WaveInfo w;
    const uint64_t beforeRead = FileProbe().reads;
    Load(w, path);
    EXPECT_LE(FileProbe().reads - beforeRead, 2u) << "reads to parse";
    EXPECT_EQ(Tag(w, "INAM"), "Long take");
    ASSERT_TRUE(w.Layout().Data());
    EXPECT_EQ(w.Layout().Data()->payloadEnd, header.size() + audioSize);

    w.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    w.SetTag(FourCC("IART"), std::string(300, 'a'));
    const uint64_t beforeSave = FileProbe().reads;
    ASSERT_TRUE(w.WriteInfo()) << w.LastError();
    EXPECT_LE(FileProbe().reads - beforeSave, 6u) << "reads to save";
    ASSERT_TRUE(w.Close());

    Load(w, path);
    EXPECT_EQ(Tag(w, "IART"), std::string(300, 'a'));
    EXPECT_EQ(Tag(w, "INAM"), "Long take");
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(Ds64RiffSize(path), uint64_t(st.st_size) - 8);
    EXPECT_LT((uint64_t(st.st_blocks) - blocksBefore) * 512, 1u << 20) << "the file did not stay sparse";
}
