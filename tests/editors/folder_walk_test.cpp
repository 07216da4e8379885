// The walk of dropped files and folders, on a real file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/shell/file_find.h"
#include "player/folder_walk.h"
#include "tests/support/wav_builder.h"

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

// Builds small trees in a temporary folder, walks them and compares the paths reported with the
// paths made. The walk hands each file to a callback that appends it to m_found; Walk empties that
// list, passes the dropped paths on and returns what was collected. Tests that call ScanFolder or
// AddFolderEntry directly read m_found themselves, and nothing clears it between those calls.
class FolderWalk : public ::testing::Test {
protected:
    // Creates the missing parent folders too, so Make("top/sub/b.wav") is enough to have both
    // folders. The path returned is in the form the walk is expected to report.
    std::string Make(const std::string& relative) const {
        const fs::path path = m_dir.Path() / relative;
        fs::create_directories(path.parent_path());
        testwav::WriteFile(path, "x");
        return path.string();
    }
    std::string Folder(const std::string& relative) const {
        fs::create_directories(m_dir.Path() / relative);
        return (m_dir.Path() / relative).string();
    }
    Paths Walk(const Paths& dropped) {
        m_found.clear();
        DropFiles drop{dropped};
        m_walk.WalkDrop(&drop);
        EXPECT_TRUE(drop.finished) << "the walk releases the drop";
        return m_found;
    }
    // Works on a copy, so a caller can compare without regard to order and still look at the order
    // of the walk afterwards.
    static Paths Sorted(Paths paths) {
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    testwav::TempDir m_dir;
    Paths m_found;
    // The callback writes to m_found through this. Members are destroyed in reverse order, so
    // being declared last means the list outlives the walk.
    CFolderWalk m_walk{[this](const std::string& path) { m_found.push_back(path); }};
};

}  // namespace

TEST_F(FolderWalk, EveryFileBelowAFolderDepthFirstWithFullPathsAndNoFolders) {
    const std::string top = Folder("top");
    const Paths files = {Make("top/a.wav"),          Make("top/sub/b.wav"),     Make("top/sub/deeper/c"),
                         Make("top/sub/deeper/.hidden"), Make("top/z.txt"),   Make("top/other/d.WAV"),
                         Make("top/sub/e.lnk")};
    // A folder without files must leave no trace in the result.
    Folder("top/empty");
    const Paths found = Walk({top});
    // Compared sorted, because the order in which a file system lists a folder is not fixed.
    EXPECT_EQ(Sorted(found), Sorted(files)) << "every file of every depth, whatever its name, once";

    // Depth first: the files under each folder come together, at the point where it was met.
    for (const std::string folder : {"top/sub/", "top/sub/deeper/", "top/other/"}) {
        // The slash at the end keeps a sibling whose name merely starts the same from matching.
        // Files of deeper folders do match, so "top/sub/" covers four files.
        const std::string prefix = (m_dir.Path() / folder).string();
        std::vector<size_t> at;
        for (size_t i = 0; i < found.size(); ++i)
            if (found[i].starts_with(prefix)) at.push_back(i);
        // Calling front or back on an empty vector is undefined, so the test stops here.
        ASSERT_FALSE(at.empty()) << folder;
        // Four files at positions 2 to 5 give 5 - 2 + 1 = 4, the number found. Were another
        // folder's file in between, the last would be at 6 and the sum 5.
        EXPECT_EQ(at.back() - at.front() + 1, at.size()) << folder << " was not walked in one go";
    }
}

TEST_F(FolderWalk, DroppedItemsKeepTheirOrderAndAPathThatIsNothingCountsAsAFile) {
    const std::string one = Make("one.wav");
    const std::string folder = Folder("f");
    const std::string inside = Make("f/in.wav");
    const std::string gone = (m_dir.Path() / "gone.wav").string();
    // Not sorted, since the order is the point: the missing path first, then the folder's file
    // where the folder stood, then the last item.
    EXPECT_EQ(Walk({gone, folder, one}), (Paths{gone, inside, one}));
}

TEST_F(FolderWalk, AReadOnlyOrHiddenFolderIsWalkedLikeAnyOther) {
    const std::string hidden = Folder(".hidden");
    const std::string file = Make(".hidden/ro/x.wav");
    ::chmod((m_dir.Path() / ".hidden/ro").c_str(), 0555);
    // Makes sure the dropped folder really counts as hidden; otherwise the walk below would prove
    // nothing about hidden folders.
    EXPECT_NE(GetFileAttributes(hidden) & FILE_ATTRIBUTE_HIDDEN, 0u);
    // An EXPECT, so that the mode is put back even after a failure: an ordinary user cannot delete
    // a file from a folder without write permission.
    EXPECT_EQ(Walk({hidden}), (Paths{file}));
    ::chmod((m_dir.Path() / ".hidden/ro").c_str(), 0755);
}

TEST_F(FolderWalk, ALinkBackToAnAncestorIsWalkedOnce) {
    const std::string top = Folder("top");
    const std::string file = Make("top/sub/a.wav");
    // Both links close a circle: followed blindly, top/sub/up/sub/up would go on without end, and
    // a.wav would be found again on each round.
    fs::create_directory_symlink(m_dir.Path() / "top", m_dir.Path() / "top/sub/up");
    fs::create_directory_symlink(m_dir.Path() / "top/sub", m_dir.Path() / "top/sub/self");
    EXPECT_EQ(Walk({top}), (Paths{file}));
    // The same folder dropped twice, or under two names, is walked once in one drop...
    EXPECT_EQ(Walk({top, (m_dir.Path() / "top/sub/up").string()}), (Paths{file}));
    // ...and again in the next drop.
    EXPECT_EQ(Walk({top}), (Paths{file}));
}

TEST_F(FolderWalk, LinksNeitherLeaveTheTreeUpwardsNorHideAFolderOfIt) {
    struct Link {
        const char* at;
        const char* to;  // as the link holds it
    };
    const struct {
        const char* name;
        Paths files;
        std::vector<Link> links;
        const char* dropped;
        Paths found;  // sorted; "one of: a|b" where either may be found, but once
    } cases[] = {
        {"a link to the parent", {"music/rock/x.wav", "music/jazz/j.wav", "music/m.wav"},
         {{"music/rock/all", ".."}}, "music/rock", {"music/rock/x.wav"}},
        {"a link to the root of the disk", {"rock/x.wav"}, {{"rock/root", "/"}}, "rock", {"rock/x.wav"}},
        {"a link to a folder above the dropped one", {"a/b/c/x.wav", "a/y.wav"}, {{"a/b/c/up", "../.."}}, "a/b",
         {"a/b/c/x.wav"}},
        {"links across the tree, whichever is met first", {"tree/a/f.wav", "tree/b/g.wav"},
         {{"tree/b/toA", "../a"}, {"tree/a/toB", "../b"}}, "tree", {"tree/a/f.wav", "tree/b/g.wav"}},
        {"two links out of the tree to one folder", {"out/o.wav", "tree/t.wav"},
         {{"tree/l1", "../out"}, {"tree/l2", "../out"}, {"out/self", "."}, {"out/up", ".."}}, "tree",
         {"one of: tree/l1/o.wav|tree/l2/o.wav", "tree/t.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, named after it, so a link to ".." reaches that
        // case's files and not another's.
        const fs::path base = m_dir.Path() / c.name;
        for (const std::string& file : c.files) Make(std::string(c.name) + "/" + file);
        // The target is stored as written and resolved from the folder that holds the link: ".."
        // in music/rock/all means music.
        for (const Link& link : c.links) fs::create_directory_symlink(link.to, base / link.at);
        Paths found = Sorted(Walk({(base / c.dropped).string()}));
        if (found.size() != c.found.size()) {
            ADD_FAILURE() << "found " << ::testing::PrintToString(found);
            // The loop below pairs the two lists by position, so with different sizes it would run
            // past an end. The other cases still run.
            continue;
        }
        for (size_t i = 0; i < found.size(); ++i) {
            std::string expected = c.found[i];
            if (expected.starts_with("one of: ")) {
                // The marker "one of: " is 8 characters long, so the first path runs from position
                // 8 up to the bar and the second starts after it.
                const std::string either = expected.substr(8, expected.find('|') - 8);
                const std::string other = expected.substr(expected.find('|') + 1);
                // Only one of the two may have been found. Both sort before tree/t.wav, so the
                // position is the same whichever it was.
                expected = found[i] == (base / other).string() ? other : either;
            }
            EXPECT_EQ(found[i], (base / expected).string());
        }
    }
}

TEST_F(FolderWalk, AFifoIsListedAsAFileAndNeverOpened) {
    const std::string top = Folder("top");
    const std::string fifo = (m_dir.Path() / "top/pipe.wav").string();
    // Opening a fifo to read blocks until somebody writes, so a walk that opened it would hang
    // here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Walk({top}), (Paths{fifo}));
    EXPECT_EQ(Walk({fifo}), (Paths{fifo}));
}

TEST_F(FolderWalk, WhatCannotBeEnumeratedAddsNothing) {
    const std::string file = Make("plain.wav");
    EXPECT_EQ(m_walk.ScanFolder(file), FALSE);
    EXPECT_EQ(m_walk.ScanFolder((m_dir.Path() / "missing").string()), FALSE);
    // An empty folder can be enumerated and so succeeds, unlike the plain file and the missing
    // path above, though none of the three adds a file.
    EXPECT_EQ(m_walk.ScanFolder(Folder("empty")), TRUE);
    EXPECT_TRUE(m_found.empty());
    WIN32_FIND_DATA data;
    EXPECT_EQ(FindFirstFile(file + "/*", &data), INVALID_HANDLE_VALUE);
}

TEST_F(FolderWalk, TheEnumerationGivesDotAndDotDotWhichTheWalkSkips) {
    const std::string folder = Folder("f");
    Make("f/a");
    Paths names;
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile(folder + "/*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // FindFirstFile has already filled data with the first entry, so it is stored before
    // FindNextFile replaces it.
    do names.push_back(data.cFileName);
    while (FindNextFile(find, &data));
    EXPECT_EQ(FindClose(find), TRUE);
    EXPECT_EQ(Sorted(names), (Paths{".", "..", "a"}));

    // Taking "." as a folder would walk the same one again, and ".." would climb out of it.
    m_walk.AddFolderEntry(folder, ".");
    m_walk.AddFolderEntry(folder, "..");
    EXPECT_TRUE(m_found.empty());
    m_walk.AddFolderEntry(folder, "a");
    EXPECT_EQ(m_found, (Paths{folder + "/a"}));
}
