// The Playlist Editor: the sorted list, drops, deletions, OK and Cancel.
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "editor_fixture.h"
#include "player/playlist/playlist_dlg.h"
#include "player/res/resource_ids.h"
#include "tests/support/byte_uri_list.h"
#include "tests/support/modal_driver.h"

namespace {

using Texts = std::vector<std::string>;

// Drives the playlist dialog and compares its rows, its selection, its modified flag and, after
// OK, the bytes of default.alb. Most tests call Open, which writes that file and creates the
// window, and then send it messages for clicks and drops; those of EditAlbum run it modally and
// act through NextModal. One dialog object serves a whole test, so the loops over cases end it
// with IDCANCEL before they open it again.
class PlaylistEditor : public EditorTest {
protected:
    // The file is written before Create, because opening is what loads it. It is found by its bare
    // name, as the fixture makes the temporary folder the current one.
    void Open(const std::string& album) {
        Write("default.alb", album);
        ASSERT_TRUE(m_dlg.Create());
    }
    // Ends a dialog that a test left open, before the base class checks that no wait cursor
    // remains.
    void TearDown() override {
        m_dlg.EndDialog(IDCANCEL);
        EditorTest::TearDown();
    }
    void Select(const std::vector<int>& rows) {
        // Row -1 stands for all rows, as in the Windows list box message, so the selection starts
        // out empty.
        m_dlg.m_list.SetSel(-1, FALSE);
        for (int row : rows) m_dlg.m_list.SetSel(row);
    }
    CPlaylistDlg m_dlg;
};

}  // namespace

TEST_F(PlaylistEditor, OpeningReloadsTheFileSortedAndOkSavesTheListWithoutComments) {
    Open("; my album\n/m/b.wav\n\n/m/A.wav\r\n/m/c.wav\n/m/a.wav\n");
    // Set after opening, so the paths expected in m_album further down can only have come from OK.
    m_dlg.m_album = {"/stale.wav"};
    EXPECT_EQ(Items(m_dlg.m_list), (Texts{"/m/A.wav", "/m/a.wav", "/m/b.wav", "/m/c.wav"}));
    EXPECT_EQ(m_dlg.IsModified(), 0);
    Click(m_dlg, IDOK);
    EXPECT_EQ(m_dlg.Result(), IDOK);
    // The comment and the blank line are gone, and each path ends in CR LF, although only one line
    // of the file did before.
    EXPECT_EQ(Read("default.alb"), "/m/A.wav\r\n/m/a.wav\r\n/m/b.wav\r\n/m/c.wav\r\n");
    EXPECT_EQ(m_dlg.m_album, (Texts{"/m/A.wav", "/m/a.wav", "/m/b.wav", "/m/c.wav"}));
    EXPECT_EQ(m_dlg.IsModified(), 0);
}

TEST_F(PlaylistEditor, ADroppedPathIsAddedUnlessTheListHoldsItByteForByte) {
    // The pairs differ in case, or one is the beginning of the other; only the identical pair is
    // refused.
    const struct {
        const char* listed;
        const char* dropped;
        bool added;
    } cases[] = {
        {"/x/SONG.WAV", "/x/song.wav", true},  // two files on this system
        {"/x/song.wav", "/x/song.wav", false},
        {"/x/song.wav.bak", "/x/song.wav", true},  // once refused: the list held a longer text
        {"/x/song.wav", "/x/song.wav.bak", true},
        {"/x/so", "/x/song.wav", true},
        {"/X/song.wav", "/x/song.wav", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.listed) + " listed, " + c.dropped + " dropped");
        Open(std::string(c.listed) + "\n");
        EXPECT_TRUE(Drop(m_dlg, {c.dropped}));
        EXPECT_EQ(m_dlg.m_list.GetCount(), c.added ? 2 : 1);
        if (c.added) {
            EXPECT_NE(m_dlg.m_list.FindStringExact(-1, c.dropped), LB_ERR);
        }
        // Holds for the refused path too: the flag is 1 although the count stayed at 1.
        EXPECT_EQ(m_dlg.IsModified(), 1) << "a drop counts as a change, whatever it added";
        m_dlg.EndDialog(IDCANCEL);
    }
}

TEST_F(PlaylistEditor, ADropAmongPathsEqualWithoutCaseAddsEachNewOneOnce) {
    Open("/x/A.wav\n/x/b.wav\n/x/a.WAV\n");
    // Two of the five are listed already and /x/a.wav comes twice, so two are new and three rows
    // become five.
    EXPECT_TRUE(Drop(m_dlg, {"/x/a.WAV", "/x/a.wav", "/x/a.wav", "/x/A.wav", "/x/B.wav"}));
    // Paths equal without case stay in the order they came: /x/b.wav was loaded, so the dropped
    // /x/B.wav goes after it, although B is the smaller byte.
    EXPECT_EQ(Items(m_dlg.m_list), (Texts{"/x/A.wav", "/x/a.WAV", "/x/a.wav", "/x/b.wav", "/x/B.wav"}));
}

TEST_F(PlaylistEditor, AFolderDropAddsEveryFileBelowItByFullPathInSortedPlace) {
    const Texts files = {Make("music/b.wav"), Make("music/Sub/a.mp3"), Make("music/Sub/deep/C.ogg"), Make("music/.h")};
    Open(Path("music/Sub/a.mp3") + "\n/zzz.wav\n");
    // Row 1 is /zzz.wav, which sorts after the files of the temporary folder.
    Select({1});
    // b.wav comes twice, by its folder and by itself, and Sub/a.mp3 is in the list already;
    // neither may appear a second time.
    Drop(m_dlg, {Path("music"), Path("music/b.wav")});
    // By bytes, "Sub" would come before "b.wav", as capitals have the smaller codes; without case
    // it comes after.
    Texts expected = {Path("music/.h"), Path("music/b.wav"), Path("music/Sub/a.mp3"), Path("music/Sub/deep/C.ogg"),
                      "/zzz.wav"};
    EXPECT_EQ(Items(m_dlg.m_list), expected) << "each file once, no folder, sorted without case";
    // Three new rows went in above it, which moved the selected row from 1 to 4.
    EXPECT_EQ(m_dlg.m_list.GetSelItems(), (std::vector<int>{4})) << "the drop selects nothing: /zzz.wav stays selected";
    Click(m_dlg, IDOK);
    std::string saved;
    for (const std::string& path : expected) saved += path + "\r\n";
    EXPECT_EQ(Read("default.alb"), saved);
}

TEST_F(PlaylistEditor, DeletingSelectsTheItemThatTookTheFirstOnesPlace) {
    // Adding 10000 gives every name five digits, so that sorting as text matches the numbers;
    // otherwise 10 would come before 2.
    const auto track = [](int i) { return "/t/" + std::to_string(10000 + i) + ".wav"; };
    // With rows 2 and 5 of ten deleted, track 3 moves up into row 2 and is selected. With 8 and 9
    // deleted nothing follows, so the last row left, 7, is selected instead.
    const struct {
        int items;
        std::vector<int> selected;
        int left;
        std::vector<int> selectedAfter;
        int selectedTrack;  // which of the first tracks is selected after, -1 none
    } cases[] = {
        {10, {8, 9}, 8, {7}, 7},
        {10, {2, 5}, 8, {2}, 3},
        {10, {0}, 9, {0}, 1},
        {3, {0, 1, 2}, 0, {}, -1},
        {10, {}, 10, {}, -1},
        // More than a thousand: once the ones past the first thousand stayed.
        {1500, {}, 300, {0}, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.selected.size()) + " selected");
        std::string album;
        for (int i = 0; i < c.items; ++i) album += track(i) + "\n";
        Open(album);
        Select(c.selected);
        // This case's selection is made here and not in the table: tracks 0 to 1199 go, 300 stay,
        // and row 0 is then track 1200.
        if (c.items == 1500)
            for (int i = 0; i < 1200; ++i) m_dlg.m_list.SetSel(i);
        // Read before the click, because deleting changes the selection.
        const bool any = m_dlg.m_list.GetSelCount() > 0;
        Click(m_dlg, IDC_PLAYLIST_DELETE);
        EXPECT_EQ(m_dlg.m_list.GetCount(), c.left);
        EXPECT_EQ(m_dlg.m_list.GetSelItems(), c.selectedAfter);
        if (c.selectedTrack >= 0) {
            EXPECT_EQ(m_dlg.m_list.GetText(c.selectedAfter[0]), track(c.selectedTrack));
        }
        EXPECT_EQ(m_dlg.IsModified(), any ? 1 : 0) << "deleting nothing is no change";
        m_dlg.EndDialog(IDCANCEL);
    }
}

TEST_F(PlaylistEditor, DeletingManyRangesKeepsExactlyTheOthersInOrderUnderTheWaitCursor) {
    // Loaded in reverse, so that the list is sorted as a whole and its rows carry no hints.
    std::string album;
    for (int i = 999; i >= 0; --i) album += "/t/" + std::to_string(1000 + i) + ".wav\n";
    Open(album);
    Texts kept;
    for (int i = 0; i < 1000; ++i) {
        // Selects rows 1, 4, 7 and so on up to 997, which makes 333 separate ranges of one row
        // each.
        if (i % 3 == 1) m_dlg.m_list.SetSel(i);
        else kept.push_back(m_dlg.m_list.GetText(i));
    }
    ASSERT_EQ(m_dlg.m_list.GetSelCount(), 333);
    bool waited = false;
    // The cursor is back to normal by the time Click returns, so it is sampled when the model
    // announces its reset. A deletion that did not reset the model would leave waited false.
    QObject::connect(Widget(m_dlg.m_list)->model(), &QAbstractItemModel::modelAboutToBeReset, [&] {
        waited = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    Click(m_dlg, IDC_PLAYLIST_DELETE);
    EXPECT_TRUE(waited) << "the wait cursor while the rows go";
    EXPECT_EQ(Items(m_dlg.m_list), kept);
    EXPECT_EQ(m_dlg.m_list.GetSelItems(), (std::vector<int>{1})) << "the row that took the first one's place";
    // Row 1 held /t/1001.wav; with that gone, the old row 2 has moved up.
    EXPECT_EQ(m_dlg.m_list.GetText(1), "/t/1002.wav");
    // The list still sorts a new path into its place.
    Drop(m_dlg, {"/t/1001.wav"});
    // The path belongs between 1000 and 1002, so it gets row 1 back. No such file exists, but a
    // dropped path that is nothing is added as a file.
    EXPECT_EQ(m_dlg.m_list.GetText(1), "/t/1001.wav");
}

TEST_F(PlaylistEditor, TheDeleteKeyDeletesAndCancelKeepsTheFile) {
    const std::string album = "/b.wav\n; note\n/a.wav\n/c.wav\n";
    Open(album);
    QListWidget* list = Widget(m_dlg.m_list);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(m_dlg.m_list.GetCount(), 3) << "nothing selected, nothing deleted";
    EXPECT_EQ(m_dlg.IsModified(), 0);

    // visualItemRect is relative to the viewport, so the click is sent there and not to the list.
    // Row 1 is /b.wav, since the list is sorted.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Items(m_dlg.m_list), (Texts{"/a.wav", "/c.wav"}));
    EXPECT_EQ(m_dlg.m_list.GetSelItems(), (std::vector<int>{1}));
    EXPECT_EQ(m_dlg.IsModified(), 1);

    QTest::keyClick(m_dlg.Widget(), Qt::Key_Escape);
    EXPECT_EQ(m_dlg.Result(), IDCANCEL);
    // Byte for byte, with the note and the old line ends that OK would have dropped.
    EXPECT_EQ(Read("default.alb"), album) << "Cancel stores nothing";
}

TEST_F(PlaylistEditor, EditAlbumAddsAPendingDropAsItOpensAndOnlyOkKeepsIt) {
    Write("default.alb", "/old.wav\n");
    const std::string file = Make("new/x.wav");
    // Cancel goes first, so that the round with OK also starts from a file holding nothing but
    // /old.wav.
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
        DropFiles drop{{Path("new")}};
        Texts shown;
        testsupport::NextModal act([&](QWidget*) {
            // Read before the click, while the dialog is still as it opened.
            shown = Items(m_dlg.m_list);
            Click(m_dlg, answer);
        });
        EXPECT_EQ(m_dlg.EditAlbum(&drop), answer);
        EXPECT_TRUE(act.Seen());
        EXPECT_EQ(shown, (Texts{"/old.wav", file}));
        EXPECT_TRUE(drop.finished);
        // The flag can still be read after the dialog has closed, and is set after OK as well as
        // after Cancel.
        EXPECT_EQ(m_dlg.IsModified(), 1);
        // The drop is local to this round, so a pointer kept past it would dangle.
        EXPECT_EQ(m_dlg.m_pendingDrop, nullptr);
    }
    EXPECT_EQ(Read("default.alb"), "/old.wav\r\n" + file + "\r\n");

    // Without a drop: nothing pending, nothing modified.
    testsupport::NextModal act([&](QWidget*) { Click(m_dlg, IDOK); });
    EXPECT_EQ(m_dlg.EditAlbum(nullptr), IDOK);
    EXPECT_EQ(m_dlg.IsModified(), 0);
}

TEST_F(PlaylistEditor, TheWindowTakesFilesDroppedFromTheShell) {
    Open("");
    const std::string file = Make("a.wav");
    QWidget* window = m_dlg.Widget();
    EXPECT_TRUE(window->acceptDrops());
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    EXPECT_TRUE(Items(m_dlg.m_list).empty()) << "the drop message is posted, as the shell posts it";
    // sendEvent returned with the message merely queued; this runs the queue, and only then is the
    // file added.
    QApplication::processEvents();
    EXPECT_EQ(Items(m_dlg.m_list), (Texts{file}));
}

TEST_F(PlaylistEditor, ANameThatIsNotUtf8IsDroppedAsItsBytes) {
    Open("");
    const std::string file = Make("caf\xe9.wav");
    // The literal is in two parts because a hex escape takes every hex digit that follows: "\xe7a"
    // would be read as one number.
    const std::string inFolder = Make("Chanson fran\xe7" "aise/\xe9t\xe9.wav");
    // As a file manager writes it: each byte that is not plain ASCII percent-encoded.
    const auto url = [](const std::string& path) {
        // The slash is exempt from the encoding, so the path keeps its folders, while the byte E9
        // becomes %E9.
        return QByteArray::fromStdString(path).toPercentEncoding("/").prepend("file://");
    };
    ByteUriList mime("# from a file manager\r\n" + url(file) + "\r\n" + url(Path("Chanson fran\xe7" "aise")) + "\r\n");
    // Checks the test's own data: had the bytes been turned into UTF-8 on the way, the name would
    // read caf%C3%A9.wav.
    ASSERT_NE(mime.data("text/uri-list").indexOf("caf%E9.wav"), -1) << mime.data("text/uri-list").toStdString();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_dlg.Widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_dlg.Widget(), &drop);
    QApplication::processEvents();
    EXPECT_EQ(Items(m_dlg.m_list), (Texts{file, inFolder})) << "the files as they are named, the folder walked";
    Click(m_dlg, IDOK);
    EXPECT_EQ(Read("default.alb"), file + "\r\n" + inFolder + "\r\n");
}

TEST_F(PlaylistEditor, TwoFilesWhoseNamesDifferInCaseAreTwoEntries) {
    const std::string upper = Make("m/A.wav"), lower = Make("m/a.wav");
    Open("");
    Drop(m_dlg, {upper, lower});
    // The folder leads to the same two files again, and neither is added twice.
    Drop(m_dlg, {Path("m")});
    EXPECT_EQ(Items(m_dlg.m_list), (Texts{upper, lower})) << "each once, both there";
    Click(m_dlg, IDOK);
    EXPECT_EQ(Read("default.alb"), upper + "\r\n" + lower + "\r\n");
    // Outside a drop too.
    ASSERT_TRUE(m_dlg.Create());
    m_dlg.AddFileEntry(Path("m/a.WAV"));
    m_dlg.AddFileEntry(lower);
    // a.WAV came last and so stands after its equals, although its bytes sort before a.wav; the
    // second a.wav was refused.
    EXPECT_EQ(Items(m_dlg.m_list), (Texts{upper, lower, Path("m/a.WAV")}));
}

TEST_F(PlaylistEditor, AnotherPlayersPlaylistAddsTheLocalFilesItListsNotItself) {
    const std::string a = Make("music/a.wav"), b = Make("other/b.wav"), c = Make("music/sub/c.mp3");
    // Written after Make has created the folders. The two playlists name each other, so reading
    // them has to stop at one already read.
    Write("music/list.m3u", "#EXTM3U\n#EXTINF:1,A\na.wav\n../other/b.wav\nhttp://radio.example/live\nsub/more.pls\n");
    // It lists the first one again, and the same address: each is named once.
    Write("music/sub/more.pls", "[playlist]\nFile1=c.mp3\nFile2=../list.m3u\nFile3=http://radio.example/live\n"
                                "File4=http://radio.example/other\n");
    Open("");
    Drop(m_dlg, {Path("music")});
    // In sorted order, not in that of the playlists: music/a.wav, music/sub/c.mp3, other/b.wav.
    EXPECT_EQ(Items(m_dlg.m_list), (Texts{a, c, b})) << "the files, by full path, and no playlist";
    ASSERT_EQ(m_boxes.size(), 1u) << "one message for the drop";
    EXPECT_EQ(m_boxes[0].text, "These playlist entries are not files on this computer and were not added:\n"
                               "http://radio.example/live\nhttp://radio.example/other");
    Click(m_dlg, IDOK);
    EXPECT_EQ(Read("default.alb"), a + "\r\n" + c + "\r\n" + b + "\r\n");

    // Dropped on the player, alone: the editor opens with what it lists.
    Write("default.alb", "");
    // Forgets the first drop's message, so that the count of 1 below belongs to the second.
    m_boxes.clear();
    DropFiles drop{{Path("music/sub/more.pls")}};
    Texts shown;
    testsupport::NextModal act([&](QWidget*) {
        shown = Items(m_dlg.m_list);
        Click(m_dlg, IDCANCEL);
    });
    EXPECT_EQ(m_dlg.EditAlbum(&drop), IDCANCEL);
    // Only c.mp3 is named in the dropped playlist itself; the other two come through the list it
    // refers to.
    EXPECT_EQ(shown, (Texts{a, c, b}));
    EXPECT_EQ(m_boxes.size(), 1u);

    // A playlist that cannot be read is a file like any other.
    Open("");
    Drop(m_dlg, {Path("gone.m3u")});
    EXPECT_EQ(Items(m_dlg.m_list), (Texts{Path("gone.m3u")}));
}
