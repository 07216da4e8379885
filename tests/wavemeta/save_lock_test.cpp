// Saves exclude each other: a record holds the file's lock while it saves, or from its Lock on;
// an open record that is not saving holds nothing, and a reader waits for a save under way and
// holds writers off only while it reads.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>
#include <thread>

#include "tests/support/wav_builder.h"
#include "wave_test_helpers.h"
#include "wavemeta/wave_info.h"

using namespace testwav;

namespace {

constexpr std::chrono::milliseconds kNoWait{0};

void OpenForWriting(WaveInfo& w, const std::string& path) {
    w.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(w.Open(path)) << w.LastError();
}

bool AllZeros(const std::string& bytes) { return bytes.find_first_not_of('\0') == std::string::npos; }

}  // namespace

TEST(SaveLock, AWriterThatCannotHaveTheFileGivesUpWithTheReasonAndChangesNothing) {
    TempDir dir;
    const std::string before = CommonWave(Audio(40), InfoList({{"INAM", InfoText("Old")}}));
    const std::string path = dir.Write("held.wav", before);
    WaveInfo holder;
    OpenForWriting(holder, path);
    ASSERT_TRUE(holder.Lock());
    holder.Parse();

    WaveInfo other;
    OpenForWriting(other, path);
    EXPECT_FALSE(other.Lock(std::chrono::milliseconds(50)));
    EXPECT_EQ(other.LastError(), "another program is saving the file (gave up after 0.05 s)");

    // A writer that keeps the file past a reader's wait holds the reader up no longer.
    WaveInfo reader;
    const auto start = std::chrono::steady_clock::now();
    Load(reader, path);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(Tag(reader, "INAM"), "Old");
    EXPECT_GE(waited, WaveFile::kReadLockWait);
    EXPECT_LT(waited, WaveFile::kReadLockWait + std::chrono::milliseconds(500));
    EXPECT_FALSE(reader.Lock(kNoWait)) << "a reader cannot hold others off";

    holder.SetTag(FourCC("INAM"), "Holder");
    ASSERT_TRUE(holder.WriteInfo()) << "the holder's own save goes on: " << holder.LastError();
    EXPECT_FALSE(other.Lock(kNoWait)) << "a save inside Lock and Unlock keeps the lock";
    ASSERT_TRUE(holder.Close());
    EXPECT_TRUE(other.Lock(kNoWait)) << "the lock goes with the close";
    other.Close();
}

// The tag editor keeps its file open between drops; only its saves may keep wavtag waiting.
TEST(SaveLock, AnOpenRecordHoldsTheLockOnlyWhileItSaves) {
    TempDir dir;
    const std::string path = dir.Write("open.wav", CommonWave(Audio(40)));
    WaveInfo editor;
    OpenForWriting(editor, path);
    editor.Parse();
    WaveInfo other;
    OpenForWriting(other, path);
    EXPECT_TRUE(other.Lock(kNoWait)) << "free while the editor has only read";
    other.Unlock();

    editor.SetTag(FourCC("IART"), "Editor");
    ASSERT_TRUE(editor.WriteInfo()) << editor.LastError();
    EXPECT_TRUE(other.Lock(kNoWait)) << "free again once the save is done";
    other.Unlock();
    ASSERT_TRUE(editor.Close());
    ASSERT_TRUE(other.Close());
}

// A reader holds the file against writers from its open until it closes or ends its read, and
// never against other readers.
TEST(SaveLock, AReaderHoldsWritersOffOnlyUntilItEndsItsRead) {
    TempDir dir;
    const std::string path = dir.Write("read.wav", CommonWave(Audio(40), InfoList({{"INAM", InfoText("Old")}})));
    WaveInfo reader, other;
    ASSERT_TRUE(reader.Open(path));
    reader.ParseFields();
    ASSERT_TRUE(other.Open(path)) << "readers share the file";
    other.ParseFields();
    EXPECT_EQ(Tag(other, "INAM"), "Old");
    ASSERT_TRUE(other.Close());
    WaveInfo writer;
    OpenForWriting(writer, path);
    EXPECT_FALSE(writer.Lock(kNoWait)) << "a writer waits while the reader reads";
    reader.m_file.EndRead();
    EXPECT_TRUE(writer.Lock(kNoWait)) << "free once the read is over, the record still open";
    writer.Unlock();
    ASSERT_TRUE(reader.Open(path));
    reader.ParseFields();
    ASSERT_TRUE(reader.Close());
    EXPECT_TRUE(writer.Lock(kNoWait)) << "free once the reader is closed";
    ASSERT_TRUE(writer.Close());
}

// A record that read the file before another writer changed it saves into the file as it is now,
// not as it was at the read: its walk must see the other writer's chunks.
TEST(SaveLock, ASaveSeesWhatAnotherWriterWroteSinceTheRead) {
    const std::string audio = Audio(301, 3);
    const std::string fmt = FmtChunk();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"untagged, the other appends", Riff(fmt + Chunk("data", audio))},
        {"tagged before the data, the other moves the list", Riff(fmt + InfoList({{"INAM", InfoText("Old")}}) +
                                                                  Chunk("data", audio))},
        {"tagged at the end, the other grows the list", Riff(fmt + Chunk("data", audio) +
                                                             InfoList({{"INAM", InfoText("Old")}}))},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("changed.wav", c.bytes);
        WaveInfo editor;
        OpenForWriting(editor, path);
        editor.Parse();

        WaveInfo other;
        OpenForWriting(other, path);
        ASSERT_TRUE(other.Lock(kNoWait));
        other.Parse();
        other.SetTag(FourCC("ICMT"), std::string(500, 'c'));
        ASSERT_TRUE(other.WriteInfo()) << other.LastError();
        ASSERT_TRUE(other.Close());

        editor.SetTag(FourCC("IART"), "Editor");
        ASSERT_TRUE(editor.WriteInfo()) << editor.LastError();
        ASSERT_TRUE(editor.Close());

        const std::string after = ReadFile(path);
        EXPECT_TRUE(WalksToTheRiffEnd(after)) << Layout(after);
        EXPECT_TRUE(AllZeros(after.substr(RiffSize(after) + 8))) << "stale bytes of the other's list past the RIFF end";
        WaveInfo w;
        Load(w, path);
        EXPECT_EQ(Tag(w, "IART"), "Editor");
        EXPECT_EQ(w.Layout().infoLists.size(), 1u) << Layout(after);
        ASSERT_NE(w.Layout().Data(), nullptr);
        EXPECT_EQ(after.substr(size_t(DataPos(w)) + 8, DataSize(w)), audio);
    }
}

// Readers running while another record saves see the old tags or the new, never a mix. The writer
// saves as the tag editor does, its record open throughout and the lock held only for each save,
// so that a reader's open often falls just before a save begins; texts of one length, long enough
// that a save's write and a reader's read take a while, so that each save writes over the list in
// place. Stops at the first torn read, or after two seconds.
TEST(SaveLock, AReaderDuringSavesSeesOneSaveWhole) {
    TempDir dir;
    const std::string a(96 * 1024, 'a'), b(96 * 1024, 'b');
    const std::string path = dir.Write("busy.wav", CommonWave(Audio(400), InfoList({{"INAM", InfoText(a)}})));
    std::atomic<bool> stop{false};
    std::atomic<int> saves{0}, reads{0}, torn{0};
    std::string tornText;
    std::thread writer([&] {
        WaveInfo w;
        w.SetMode(WaveInfo::kReadWrite);
        if (!w.Open(path)) return;
        w.Parse();
        for (int i = 0; !stop; ++i) {
            w.SetTag(FourCC("INAM"), i % 2 ? a : b);
            if (w.WriteInfo()) ++saves;
        }
        w.Close();
    });
    std::vector<std::thread> readers;
    std::mutex tornMutex;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int t = 0; t < 6; ++t) {
        readers.emplace_back([&] {
            WaveInfo r;
            std::string seen;
            while (!stop && std::chrono::steady_clock::now() < deadline) {
                if (!r.Open(path)) continue;
                r.ParseFields();
                r.Close();
                r.GetTag(FourCC("INAM"), seen);
                ++reads;
                if (seen != a && seen != b) {
                    std::lock_guard<std::mutex> hold(tornMutex);
                    if (torn++ == 0)
                        tornText = std::to_string(seen.size()) + " bytes, '" + seen.substr(0, 1) + "' up to byte " +
                                   std::to_string(seen.find_first_not_of(seen.substr(0, 1)));
                    stop = true;
                }
                // Readers that never let go of the file all at once would keep the writer out
                // (a writer is not let in before readers that come after it).
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    }
    for (std::thread& reader : readers) reader.join();
    stop = true;
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads during " << saves << " saves, e.g. " << tornText;
    EXPECT_GT(saves, 20);
    EXPECT_GT(reads, 1000);
}

// Files opened for reading together: a file under a save ends the batch, unless it is the first,
// so that the wait for it keeps no other file from its writers; the files before it are read.
TEST(SaveLock, ABatchOfReadsStopsBeforeAFileUnderASave) {
    TempDir dir;
    std::vector<std::string> paths;
    for (const char* name : {"a.wav", "b.mp3", "c.wav", "d.wav", "e.wav"})
        paths.push_back(dir.Write(name, CommonWave(Audio(40), InfoList({{"INAM", InfoText(name)}}))));
    WaveInfo writer;
    OpenForWriting(writer, paths[3]);
    ASSERT_TRUE(writer.Lock());

    WaveInfo records[5];
    EXPECT_EQ(WaveInfo::OpenForReading(records, paths), 3u) << "a, b (no WAVE name) and c; not d, under a save";
    EXPECT_TRUE(records[0].m_file.IsOpen());
    EXPECT_FALSE(records[1].m_file.IsOpen());
    EXPECT_NE(records[1].LastError().find("not a WAVE file name"), std::string::npos) << records[1].LastError();
    EXPECT_TRUE(records[2].m_file.IsOpen());
    EXPECT_FALSE(records[3].m_file.IsOpen()) << "left to be opened again";
    for (const int i : {0, 2}) {
        records[i].ParseFields();
        EXPECT_EQ(Tag(records[i], "INAM"), std::string(1, char('a' + i)) + ".wav");
        ASSERT_TRUE(records[i].Close());
    }

    // First in its batch, the file is waited for, as a single open waits.
    std::thread save([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        writer.SetTag(FourCC("INAM"), "saved");
        writer.WriteInfo();
        writer.Close();
    });
    EXPECT_EQ(WaveInfo::OpenForReading({records + 3, 2}, {paths.data() + 3, 2}), 2u);
    save.join();
    for (const int i : {3, 4}) {
        ASSERT_TRUE(records[i].m_file.IsOpen());
        records[i].ParseFields();
        ASSERT_TRUE(records[i].Close());
    }
    EXPECT_EQ(Tag(records[3], "INAM"), "saved");
    EXPECT_EQ(Tag(records[4], "INAM"), "e.wav");
}
