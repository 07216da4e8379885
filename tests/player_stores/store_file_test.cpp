// What both stores do when their file fails: a missing file is reported once and created empty,
// a file that cannot be created ends the process, and a save that fails half-way keeps the old
// file. One table over the album and the dictionary, since each rule is the same for both.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "player/dictionary/dictionary_dlg.h"
#include "player/playlist/playlist_dlg.h"
#include "store_fixture.h"

namespace {

// One store behind the few operations the failure cases need. Entry i of a filled store is
// numbered i, so that a test can ask the store for it by a key of its own kind.
class Store {
public:
    virtual ~Store() = default;
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void Fill(int count) = 0;
    // Every entry, one text each, in the store's order.
    virtual std::vector<std::string> Entries() const = 0;
    // What the store answers when asked for entry i (the player's way of asking), and what a
    // store that has no entry i answers.
    virtual std::string Answer(int i) const = 0;
    virtual std::string Expected(int i) const = 0;
    virtual std::string Absent(int i) const = 0;
};

class AlbumStore : public Store {
public:
    void Load() override { m_dlg.LoadAlbum(); }
    void Save() override { m_dlg.SaveAlbum(); }
    void Fill(int count) override {
        m_dlg.m_album.clear();
        for (int i = 0; i < count; ++i) m_dlg.m_album.push_back(Path(i));
    }
    std::vector<std::string> Entries() const override {
        EXPECT_EQ(m_dlg.GetAlbumCount(), int(m_dlg.m_album.size()));
        return m_dlg.m_album;
    }
    std::string Answer(int i) const override { return m_dlg.GetAlbumEntry(i); }
    std::string Expected(int i) const override { return Path(i); }
    std::string Absent(int) const override { return ""; }

private:
    static std::string Path(int i) { return "/music/track " + std::to_string(i) + ".wav"; }
    CPlaylistDlg m_dlg;
};

class DictionaryStore : public Store {
public:
    void Load() override { m_dlg.LoadDictionary(); }
    void Save() override { m_dlg.SaveDictionary(); }
    void Fill(int count) override {
        m_dlg.m_fileNames.RemoveAll();
        m_dlg.m_friendlyNames.RemoveAll();
        for (int i = 0; i < count; ++i) {
            m_dlg.m_fileNames.Add("track " + std::to_string(i) + ".wav");
            m_dlg.m_friendlyNames.Add("Track " + std::to_string(i));
        }
    }
    std::vector<std::string> Entries() const override {
        EXPECT_EQ(m_dlg.m_fileNames.GetSize(), m_dlg.m_friendlyNames.GetSize());
        std::vector<std::string> out;
        for (int i = 0; i < m_dlg.m_fileNames.GetSize() && i < m_dlg.m_friendlyNames.GetSize(); ++i)
            out.push_back(m_dlg.m_fileNames[i] + " = " + m_dlg.m_friendlyNames[i]);
        return out;
    }
    // Asked in capitals: the lookup folds letters.
    std::string Answer(int i) const override { return m_dlg.LookupName(Key(i)); }
    std::string Expected(int i) const override { return "Track " + std::to_string(i); }
    std::string Absent(int i) const override { return Key(i); }

private:
    static std::string Key(int i) { return "TRACK " + std::to_string(i) + ".WAV"; }
    CDictionaryDlg m_dlg;
};

struct StoreKind {
    const char* name;
    const char* fileName;
    std::string validFile;  // a file with one entry, as a user might have left it
    std::unique_ptr<Store> (*make)();
};

const StoreKind kAlbum{"album", "default.alb", "; kept\r\n/old.wav\r\n",
                       [] { return std::unique_ptr<Store>(new AlbumStore); }};
const StoreKind kDictionary{"dictionary", "default.dic", "old.wav\r\nOld\r\n",
                            [] { return std::unique_ptr<Store>(new DictionaryStore); }};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '.' ? std::string("\\.") : std::string(1, c);
    return out;
}

class StoreFile : public StoreTest, public ::testing::WithParamInterface<StoreKind> {};

TEST_P(StoreFile, AMissingFileIsReportedOnceAndCreatedEmpty) {
    const StoreKind& kind = GetParam();
    const auto store = kind.make();
    store->Fill(1);
    store->Load();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Cannot open " + std::string(kind.fileName) + "\nWill try to create");
    EXPECT_EQ(m_boxes[0].caption, "ondelle");
    EXPECT_TRUE(m_boxes[0].waitCursor);
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_EQ(store->Answer(0), store->Absent(0)) << "nothing of the entries before the load stays";
    EXPECT_EQ(FolderNames(), std::vector<std::string>{kind.fileName});
    EXPECT_EQ(Read(kind.fileName), "");

    store->Load();
    EXPECT_EQ(m_boxes.size(), 1u) << "the created file opens the next time";
}

TEST_P(StoreFile, AWriteFailingHalfWayKeepsTheOldFile) {
    const StoreKind& kind = GetParam();
    Write(kind.fileName, kind.validFile);
    const auto store = kind.make();
    store->Fill(100);
    const std::vector<std::string> edited = store->Entries();
    {
        FileSizeLimit limit(256);
        store->Save();
    }
    EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot open " + std::string(kind.fileName)});
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_TRUE(m_boxes[0].waitCursor);
    EXPECT_EQ(Read(kind.fileName), kind.validFile);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{kind.fileName}) << "the partial file stayed";
    EXPECT_EQ(store->Entries(), edited) << "memory keeps the edited entries";
    EXPECT_EQ(store->Answer(7), store->Expected(7));

    store->Save();  // with room again
    const auto reloaded = kind.make();
    reloaded->Load();
    EXPECT_EQ(reloaded->Entries(), edited);
    EXPECT_EQ(m_boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreFile, ::testing::Values(kAlbum, kDictionary),
                         [](const auto& info) { return std::string(info.param.name); });

class StoreUncreatable : public StoreTest,
                         public ::testing::WithParamInterface<std::tuple<StoreKind, Uncreatable>> {};

TEST_P(StoreUncreatable, EndsTheProcessWithOneAfterBothMessages) {
    const auto& [kind, how] = GetParam();
    MakeUncreatable(how, kind.fileName, m_dir.Path());
    const auto store = kind.make();
    EXPECT_EXIT(
        {
            PrintMessageBoxes();
            store->Load();
        },
        ::testing::ExitedWithCode(1),
        "\\[box\\] Cannot open " + Escaped(kind.fileName) +
            "<LF>Will try to create\n\\[box\\] Cannot create\\.  Exiting\\.\\.\\.\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, StoreUncreatable,
                         ::testing::Combine(::testing::Values(kAlbum, kDictionary),
                                            ::testing::Values(Uncreatable::FolderOfThatName,
                                                              Uncreatable::CurrentFolderRemoved,
                                                              Uncreatable::FifoOfThatName)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    UncreatableName({std::get<1>(info.param), info.index});
                         });

}  // namespace
