// The album and "default.alb": what a file loads to, what a save writes, and what the user is
// told when the file cannot be replaced. The failures both stores share: store_file_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/playlist/playlist_dlg.h"
#include "store_fixture.h"

namespace {

using Album = std::vector<std::string>;

class AlbumFile : public StoreTest {};

struct LoadCase {
    const char* name;
    std::string bytes;
    Album album;
};

// The table fixes the rule for a line: it ends at an LF, and a single CR directly before that LF
// goes with it. Lines that are then empty or begin with ";" are skipped, and the rest is kept byte
// for byte. So "/c.wav\r\r\n" loads as "/c.wav\r", and a CR at the end of the file with no LF
// after it stays.
TEST_F(AlbumFile, LoadsTheFileLineByLine) {
    const std::string long500(500, 'x');
    const std::string path159 = "/" + std::string(158, 'p');
    const std::string path160 = "/" + std::string(159, 'q');
    const std::vector<LoadCase> cases = {
        {"an empty file", "", {}},
        {"only blank lines and comments", "\n\r\n;comment\n; another\r\n;\n", {}},
        {"a last line without a line break", "/a.wav\n/b.wav", {"/a.wav", "/b.wav"}},
        {"CR LF line ends", "/a.wav\r\n/b.wav\r\n", {"/a.wav", "/b.wav"}},
        {"bare LF line ends", "/a.wav\n/b.wav\n", {"/a.wav", "/b.wav"}},
        {"line ends mixed", "/a.wav\r\n/b.wav\n/c.wav", {"/a.wav", "/b.wav", "/c.wav"}},
        {"spaces kept, a line of spaces is an entry", " /a.wav\n/b.wav \n   \n", {" /a.wav", "/b.wav ", "   "}},
        {"a tab is kept", "\t/a.wav\t\n", {"\t/a.wav\t"}},
        {"long lines kept whole", long500 + "\r\n" + path159 + "\n" + path160 + "\n", {long500, path159, path160}},
        {"duplicates kept, in order", "/b.wav\n/a.wav\n/b.wav\n", {"/b.wav", "/a.wav", "/b.wav"}},
        {"a semicolon later in the line is ordinary", "/x;y.wav\n ;z.wav\n;skip\n", {"/x;y.wav", " ;z.wav"}},
        {"comments and blanks between entries", "/a.wav\n\n; note\n/b.wav\n", {"/a.wav", "/b.wav"}},
        {"a CR not before the LF stays", "/a\rb.wav\n/c.wav\r\r\n/d.wav\r", {"/a\rb.wav", "/c.wav\r", "/d.wav\r"}},
        {"bytes that are not UTF-8 kept", "/m\xfasica/caf\xe9.wav\n", {"/m\xfasica/caf\xe9.wav"}},
        {"a NUL byte is part of the line", std::string("/a\0b.wav\n", 9), {std::string("/a\0b.wav", 8)}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write("default.alb", c.bytes);
        CPlaylistDlg dlg;
        // An entry already in memory shows that loading replaces the album. If it appended, the
        // empty file would give a count of 1 instead of 0.
        dlg.m_album = {"/left/over.wav"};
        dlg.LoadAlbum();
        EXPECT_EQ(dlg.m_album, c.album);
        EXPECT_EQ(dlg.GetAlbumCount(), static_cast<int>(c.album.size()));
        for (size_t i = 0; i < c.album.size(); ++i) EXPECT_EQ(dlg.GetAlbumEntry(static_cast<int>(i)), c.album[i]);
        EXPECT_EQ(Read("default.alb"), c.bytes) << "loading changed the file";
    }
    // The recorder gathers boxes over all the cases, so one check after the loop covers every
    // load.
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AlbumFile, AnEmptyAlbumHasNoEntryAtAnyIndex) {
    Write("default.alb", ";nothing here\n");
    CPlaylistDlg dlg;
    dlg.LoadAlbum();
    EXPECT_EQ(dlg.GetAlbumCount(), 0);
    // Index 0 is already out of range in an empty album; the answer is an empty string, the same
    // as for index 3.
    EXPECT_EQ(dlg.GetAlbumEntry(0), "");
    EXPECT_EQ(dlg.GetAlbumEntry(3), "");
}

TEST_F(AlbumFile, SaveWritesOneCrLfLinePerEntryAndReloadsTheSame) {
    Write("default.alb", "; my favourites\n/old.wav\n\n");
    CPlaylistDlg dlg;
    const std::string longPath = "/music/" + std::string(400, 'n') + ".wav";
    // The list holds texts that loading could easily alter: outer spaces, a later semicolon, a
    // duplicate, a byte that is not UTF-8. The entry ending in CR stands in the file as "/ends in
    // cr\r\r\n", and loading takes off only one CR, so it comes back unchanged.
    dlg.m_album = {"/b.wav", " /lead space.wav", "/trail space.wav ", longPath, "/a;b.wav", "/b.wav",
                   "/ends in cr\r", "/caf\xe9.wav"};
    dlg.SaveAlbum();
    // The save writes the file anew from memory: the old comment and "/old.wav" were never loaded
    // and are gone.
    EXPECT_EQ(Read("default.alb"), "/b.wav\r\n /lead space.wav\r\n/trail space.wav \r\n" + longPath +
                                       "\r\n/a;b.wav\r\n/b.wav\r\n/ends in cr\r\r\n/caf\xe9.wav\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"default.alb"});
    EXPECT_TRUE(m_boxes.empty());

    // A second dialog starts without these entries, so what it holds after loading can only come
    // from the file.
    CPlaylistDlg again;
    again.LoadAlbum();
    EXPECT_EQ(again.m_album, dlg.m_album);
}

TEST_F(AlbumFile, SavingAnEmptyAlbumLeavesAnEmptyFile) {
    Write("default.alb", "/a.wav\r\n");
    CPlaylistDlg dlg;
    // No load came first, so the album is empty and the old entry must not survive.
    dlg.SaveAlbum();
    EXPECT_EQ(Read("default.alb"), "");
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AlbumFile, AFileThatCannotBeReplacedIsReportedAndNoTemporaryFileStays) {
    // A directory under the file's name can be neither opened for writing nor replaced by renaming
    // a file onto it, whatever the user's rights.
    std::filesystem::create_directory(m_dir.Path() / "default.alb");
    CPlaylistDlg dlg;
    dlg.m_album = {"/a.wav"};
    dlg.SaveAlbum();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot open default.alb"});
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path() / "default.alb"));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"default.alb"});
}

TEST_F(AlbumFile, EntriesTheFileCannotHoldAreLeftOutAndNamed) {
    Write("default.alb", "/old.wav\n");
    CPlaylistDlg dlg;
    dlg.m_album = {"/a.wav", "", ";comment-like.wav", "/new\nline.wav", "/b.wav"};
    const Album edited = dlg.m_album;
    dlg.SaveAlbum();
    EXPECT_EQ(Read("default.alb"), "/a.wav\r\n/b.wav\r\n");
    // The line feed inside an entry is shown as a backslash and an n, which keeps each entry on
    // one line of the message.
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "These entries cannot be stored in default.alb and were left out of it (a text is "
                           "empty, begins with \";\" or holds a line break):\n\"\"\n\";comment-like.wav\"\n"
                           "\"/new\\nline.wav\""});
    EXPECT_EQ(dlg.m_album, edited) << "the album in memory keeps them";
}

TEST_F(AlbumFile, AMessageListsTenEntriesAndCountsTheRest) {
    CPlaylistDlg dlg;
    // All 13 entries begin with ";" and are refused. The message names ";0" to ";9" and counts 13
    // - 10 = 3 more.
    for (int i = 0; i < 13; ++i) dlg.m_album.push_back(";" + std::to_string(i));
    dlg.SaveAlbum();
    ASSERT_EQ(m_boxes.size(), 1u);
    const std::string& text = m_boxes[0].text;
    EXPECT_NE(text.find("\n\";9\"\n... and 3 more"), std::string::npos) << text;
    EXPECT_EQ(text.find("\";10\""), std::string::npos) << text;
    EXPECT_EQ(Read("default.alb"), "");
}

}  // namespace
