// The player's spine: start-up order and state, the settings, and what ends a run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <QKeyEvent>
#include <QSettings>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/app.h"
#include "platform/ui_hooks.h"
#include "player/res/dialog_templates.h"
#include "player/skin/skin_layout.h"
#include "player/window/player_dlg.h"
#include "player_fixture.h"
#include "tests/support/wav_builder.h"

using namespace testwav;


TEST_F(PlayerWindow, FirstRunTakesTheDefaultsAndCreatesTheDataFiles) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // LitButtons sorts by id, so the expected list has to be in ascending id order, not in the
    // order of the face.
    EXPECT_EQ(LitButtons(dlg), (std::vector<int>{IDC_STOP, IDC_CONTINUOUS}));
    CRect media;
    dlg.MediaWindow().GetWindowRect(&media);
    EXPECT_EQ(media.left, 10) << "no place stored: just below the face";
    EXPECT_EQ(media.top, 10 + kWindowHeight);
    QWidget* window = dlg.Widget();
    EXPECT_EQ(window->geometry(), QRect(10, 10, kWindowWidth, kWindowHeight));
    EXPECT_EQ(window->windowTitle(), "Ondelle");
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint) << "no caption";
    // Both files are missing in the fresh folder, so there is one box for each, the album's first.
    EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"Cannot open default.alb\nWill try to create",
                                                 "Cannot open default.dic\nWill try to create"}));
    EXPECT_TRUE(std::filesystem::exists("default.alb"));
    EXPECT_TRUE(std::filesystem::exists("default.dic"));
    EXPECT_FALSE(Stored("WindowX").isValid()) << "nothing is stored before Close";
    // Titles clicks the text display and reads the list that opens, so this also checks that the
    // chooser opens on an empty album.
    EXPECT_EQ(Titles(dlg), std::vector<std::string>{});
    EXPECT_EQ(Shown(dlg), "");
    dlg.EndDialog(IDCANCEL);
}

TEST_F(PlayerWindow, SkinControlsStandAtTheirIdsAndRectangles) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    for (size_t i = 0; i < std::size(kSkinButtons); ++i) {
        const CRect& r = kSkinButtons[i].rect;
        CWnd* item = dlg.GetDlgItem(kSkinButtons[i].id);
        // An ASSERT, not an EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(item, nullptr) << kSkinButtons[i].id;
        // Client coordinates start inside the one-pixel border.
        EXPECT_EQ(item->Widget()->geometry(), QRect(r.left + 1, r.top + 1, r.Width(), r.Height())) << kSkinButtons[i].id;
    }
    for (const DisplayAreaLayout& area : kDisplayAreas) {
        CWnd* item = dlg.GetDlgItem(area.id);
        ASSERT_NE(item, nullptr) << area.id;
        EXPECT_EQ(item->Widget()->geometry(),
                  QRect(area.rect.left + 1, area.rect.top + 1, area.rect.Width(), area.rect.Height()));
        // Clicks and drags over a display area have to reach the window itself, which opens the
        // chooser from the title and moves by the LCD panel. An area that took the pointer would
        // block both.
        EXPECT_TRUE(item->Widget()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "takes no pointer input";
    }
    dlg.EndDialog(IDCANCEL);
}

// The values must be in the profile before Create. The position is far outside any usual screen to
// show that a stored place is not pulled back into view.
TEST_F(PlayerWindow, StoredSettingsAreAppliedAsTheyAreEvenOffTheScreen) {
    Store("OptionContinuous", 0);
    Store("OptionLoop", 1);
    Store("OptionRandom", 1);
    Store("WindowX", -500);
    Store("WindowY", 20000);
    Store("PlayX", 77);
    Store("PlayY", -3);
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(LitButtons(dlg), (std::vector<int>{IDC_STOP, IDC_LOOP, IDC_RANDOM}));
    EXPECT_EQ(dlg.Widget()->pos(), QPoint(-500, 20000));
    CRect media;
    dlg.MediaWindow().GetWindowRect(&media);
    EXPECT_EQ(media.left, 77);
    EXPECT_EQ(media.top, -3);
    dlg.EndDialog(IDCANCEL);
}

// With no place stored the media window, kept above its owner, must not cover the face: it goes
// below it, or above it where the screen ends, and stays on the screen. A stored place is kept.
TEST_F(PlayerWindow, TheMediaWindowsFirstPlaceLeavesTheFaceFree) {
    // QRect's right() and bottom() name the last pixel inside, so the edge itself is one further.
    // On a work area from 0 to 799, right() + 1 - 348 = 452, and a window 348 wide then ends flush
    // at 800.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        int windowX, windowY;
        int playX, playY;
    } cases[] = {
        {"room below", 40, 30, 40, 30 + kWindowHeight},
        {"at the bottom", 40, work.bottom() - 150, 40, work.bottom() - 150 - 280},
        {"at the right edge", work.right() - 100, 30, work.right() + 1 - 348, 30 + kWindowHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass needs a profile without PlayX and PlayY, or the stored place would be used and
        // the first placement never run.
        Profile().clear();
        Store("WindowX", c.windowX);
        Store("WindowY", c.windowY);
        CPlayerDlg dlg;
        ASSERT_TRUE(dlg.Create());
        CRect media, face;
        dlg.MediaWindow().GetWindowRect(&media);
        dlg.GetWindowRect(&face);
        EXPECT_EQ(media.left, c.playX);
        EXPECT_EQ(media.top, c.playY);
        // Touching edges count as clear: in the row with room below, the media window's top equals
        // the face's bottom.
        EXPECT_TRUE(media.top >= face.bottom || media.top + 280 <= face.top) << "clear of the face";
        dlg.EndDialog(IDCANCEL);
    }
    // WindowX and WindowY still hold the right-edge case, so a place worked out afresh would
    // differ from 12, 13.
    Store("PlayX", 12);
    Store("PlayY", 13);
    CPlayerDlg stored;
    ASSERT_TRUE(stored.Create());
    CRect media;
    stored.MediaWindow().GetWindowRect(&media);
    EXPECT_EQ(media.left, 12);
    EXPECT_EQ(media.top, 13);
    stored.EndDialog(IDCANCEL);
}

TEST_F(PlayerWindow, EnterEscapeAndTheCloseRequestLeaveThePlayerOpen) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QTest::keyClick(dlg.Widget(), Qt::Key_Return);
    QTest::keyClick(dlg.Widget(), Qt::Key_Escape);
    dlg.Widget()->close();
    EXPECT_FALSE(dlg.Ended());
    EXPECT_TRUE(dlg.Widget()->isVisible());
    // SetUp emptied the profile, so a missing key shows that none of the three requests saved the
    // settings on the way.
    EXPECT_FALSE(Stored("OptionLoop").isValid());
    dlg.EndDialog(IDCANCEL);
}

TEST_F(PlayerWindow, CloseStoresTheOptionsAndPositionsAndEndsTheRun) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // From the defaults, each press flips one option: Loop goes on and Continuous off. Random is
    // untouched, yet Close must store its 0 too.
    Press(dlg, IDC_LOOP);
    Press(dlg, IDC_CONTINUOUS);
    DragWindowTo(dlg, {321, 123});
    ASSERT_EQ(dlg.Widget()->pos(), QPoint(321, 123));
    // This clicks the real button widget, so the path from the button to the dialog's command is
    // tested as well, which Press would skip.
    qobject_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_CLOSE)->Widget())->click();
    EXPECT_TRUE(dlg.Ended());
    EXPECT_EQ(dlg.Result(), IDCANCEL);
    EXPECT_EQ(Stored("OptionLoop").toInt(), 1);
    EXPECT_EQ(Stored("OptionContinuous").toInt(), 0);
    EXPECT_EQ(Stored("OptionRandom").toInt(), 0);
    EXPECT_EQ(Stored("WindowX").toInt(), 321);
    EXPECT_EQ(Stored("WindowY").toInt(), 123);
    // The drag moved only the face: the media window keeps the place it got at Create, below a
    // face at 10, 10.
    EXPECT_EQ(Stored("PlayX").toInt(), 10);
    EXPECT_EQ(Stored("PlayY").toInt(), 10 + kWindowHeight);

    // The next run starts from them.
    CPlayerDlg next;
    ASSERT_TRUE(next.Create());
    EXPECT_EQ(next.Widget()->pos(), QPoint(321, 123));
    EXPECT_TRUE(next.Button(IDC_LOOP).IsLit());
    next.EndDialog(IDCANCEL);
}

// Clicks on Close that were queued behind the first one find a run that has ended.
TEST_F(PlayerWindow, CloseActsOnceHoweverOftenItIsClicked) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    DragWindowTo(dlg, {321, 10});
    dlg.SendMessageToWindow({MessageKind::Command, IDC_CLOSE, BN_CLICKED});
    ASSERT_TRUE(dlg.Ended());
    // The run is over. From here the test tries to change what a second save would write: the
    // position by a drag, and the lamp directly through SetLit, which needs no message.
    DragWindowTo(dlg, {999, 10});
    dlg.Button(IDC_LOOP).SetLit(1);
    dlg.SendMessageToWindow({MessageKind::Command, IDC_CLOSE, BN_CLICKED});
    dlg.SendMessageToWindow({MessageKind::Command, IDC_LOOP, BN_CLICKED});
    EXPECT_EQ(Stored("WindowX").toInt(), 321) << "the second click saved nothing";
    EXPECT_EQ(Stored("OptionLoop").toInt(), 0);
    // The Loop command would have switched the lamp off again had it been handled.
    EXPECT_TRUE(dlg.Button(IDC_LOOP).IsLit()) << "nor did any other command reach the window";
    EXPECT_EQ(dlg.Result(), IDCANCEL);
}

// One save, one write of the settings file, however many values it holds.
TEST_F(PlayerWindow, ASaveWritesTheSettingsFileOnce) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    const std::filesystem::path file = QSettings("Hollowmere", "Ondelle").fileName().toStdString();
    // inotify can only watch a folder that exists, and with an empty profile the settings may
    // never have been written yet.
    std::filesystem::create_directories(file.parent_path());
    // Without IN_NONBLOCK the read in writes() would wait for ever once the queue is empty. With
    // it, read returns -1 and the loop ends.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch is on the folder because the lock file comes and goes with each write, and folder
    // events carry the name of the file concerned.
    ASSERT_GE(inotify_add_watch(watch, file.parent_path().c_str(), IN_CLOSE_WRITE), 0);
    const std::string lock = file.filename().string() + ".lock";
    // Each call empties the queue, so it counts only the writes since the call before.
    auto writes = [&] {
        int count = 0;
        // The events are read in place through a cast pointer, so the buffer needs their
        // alignment.
        alignas(inotify_event) char buffer[4096];
        // One read can return several events of different lengths: a 16-byte header, then len
        // bytes of name with padding. A name padded to 32 bytes makes a step of 48.
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len) {
                const auto* event = reinterpret_cast<inotify_event*>(at);
                // Each write of the store takes its lock file, and lets it go.
                if (event->len && (event->mask & IN_CLOSE_WRITE) && lock == event->name) ++count;
            }
        return count;
    };
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        // The position differs in each pass, 101 and then 102, so each save has something new to
        // write.
        DragWindowTo(dlg, {100 + save, 10});
        dlg.SaveSettings();
        // The wait lets a delayed write happen by itself, and the flush forces one still pending.
        // Only then is the count taken, so a write made by both shows as 2 and a lost one as 0.
        QTest::qWait(100);
        AfxGetApp()->FlushProfile();
        EXPECT_EQ(writes(), 1);
        EXPECT_EQ(QSettings(QString::fromStdString(file.string()), QSettings::NativeFormat).value("Settings/WindowX").toInt(),
                  100 + save)
            << "on the disk";
    }
    close(watch);
    dlg.EndDialog(IDCANCEL);
}

TEST_F(PlayerWindow, TitlesComeFromTheNameTagThenTheDictionaryThenTheFileName) {
    const std::string tagged = m_dir.Write("tagged.wav", CommonWave(Audio(10), InfoList({{"INAM", InfoText("From the tag")}})));
    const std::string named = m_dir.Write("named.wav", CommonWave(Audio(10)));
    // This file is never written. A track that does not exist still gets its file name, without
    // the folder, as its title.
    const std::string plain = (m_dir.Path() / "sub" / "plain.mp3").string();
    WriteFile("default.alb", tagged + "\r\n" + named + "\r\n" + plain + "\r\n");
    // The dictionary alternates file name and title, line by line. The capitals check that the
    // name is matched without regard to case.
    WriteFile("default.dic", "NAMED.WAV\r\nFrom the dictionary\r\n");
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Titles(dlg), (std::vector<std::string>{"From the tag", "From the dictionary", "plain.mp3"}));
    EXPECT_EQ(Shown(dlg), "From the tag");
    dlg.EndDialog(IDCANCEL);
}

// A long album is read by several readers at once; each title still lands in its track's place,
// by the same rule, and a file that is missing or is not a WAVE file only lacks a tag.
TEST_F(PlayerWindow, ALongAlbumGetsEveryTitleInItsPlace) {
    std::vector<std::string> album, wanted;
    std::string dictionary;
    // The five kinds take turns, 300 tracks each, so neighbours take different paths and finish at
    // different times. The number in each title makes a swapped pair show in the comparison.
    for (int i = 0; i < 1500; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 5) {
            case 0:
                album.push_back(m_dir.Write("t" + n + ".wav", CommonWave(Audio(4), InfoList({{"INAM", InfoText("Tag " + n)}}))));
                wanted.push_back("Tag " + n);
                break;
            case 1:
                album.push_back(m_dir.Write("d" + n + ".wav", CommonWave(Audio(4))));
                dictionary += "d" + n + ".wav\r\nNamed " + n + "\r\n";
                wanted.push_back("Named " + n);
                break;
            case 2:
                album.push_back(m_dir.Write("p" + n + ".wav", CommonWave(Audio(4))));
                wanted.push_back("p" + n + ".wav");
                break;
            case 3:
                // Only the path goes into the album: no file is made, and the missing one must not
                // bring up a message box.
                album.push_back((m_dir.Path() / ("gone" + n + ".wav")).string());
                wanted.push_back("gone" + n + ".wav");
                break;
            case 4:
                // A name tag in a file that is not named as a WAVE file is not read.
                album.push_back(m_dir.Write("x" + n + ".mp3", CommonWave(Audio(4), InfoList({{"INAM", InfoText("No")}}))));
                wanted.push_back("x" + n + ".mp3");
                break;
        }
    }
    std::string lines;
    for (const std::string& path : album) lines += path + "\n";
    WriteFile("default.alb", lines);
    WriteFile("default.dic", dictionary);
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Titles(dlg), wanted);
    // Again, as after an editor: the same titles, not added to the old ones.
    dlg.RebuildTitles();
    EXPECT_EQ(Titles(dlg), wanted);
    dlg.EndDialog(IDCANCEL);
}

// At start-up the album's files are read while the window is made: what the album then holds is
// what the titles say, whether or not it is still the album read ahead.
TEST_F(PlayerWindow, TitlesReadAheadAreTheAlbumsAsItIsWhenTheWindowIsMade) {
    std::vector<std::string> tagged, named;
    std::string taggedLines, namedLines;
    for (int i = 0; i < 300; ++i) {  // enough for the readers to share the album
        const std::string n = std::to_string(i);
        tagged.push_back("Tag " + n);
        taggedLines += m_dir.Write("t" + n + ".wav", CommonWave(Audio(4), InfoList({{"INAM", InfoText("Tag " + n)}}))) + "\n";
        named.push_back("u" + n + ".wav");
        namedLines += m_dir.Write("u" + n + ".wav", CommonWave(Audio(4))) + "\n";
    }
    const struct {
        const char* what;
        const char* albumAhead;  // null: no album file when the reading starts
        std::string albumThen;
        std::vector<std::string> titles;
    } cases[] = {
        {"the album read ahead", taggedLines.c_str(), taggedLines, tagged},
        {"another album stored since", taggedLines.c_str(), namedLines, named},
        {"one more track stored since", taggedLines.c_str(), taggedLines + namedLines.substr(0, namedLines.find('\n') + 1),
         [&] {
             std::vector<std::string> titles = tagged;
             titles.push_back(named.front());
             return titles;
         }()},
        {"an album stored after the reading started", nullptr, taggedLines, tagged},
    };
    WriteFile("default.dic", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the last pass's album matters for the null case, where the reading ahead must
        // find no file.
        std::filesystem::remove("default.alb");
        if (c.albumAhead) WriteFile("default.alb", c.albumAhead);
        CPlayerDlg dlg;
        // The order is the point of the test: reading starts on one album, the file is then
        // replaced, perhaps while the readers still run, and Create must go by what the file holds
        // by then.
        dlg.ReadTitlesAhead();
        WriteFile("default.alb", c.albumThen);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(Titles(dlg), c.titles);
        EXPECT_TRUE(m_boxes.empty()) << "reading ahead says nothing";
        dlg.EndDialog(IDCANCEL);
    }
    // Without an album file at all, the start says so as always, once, and creates it.
    std::filesystem::remove("default.alb");
    CPlayerDlg dlg;
    dlg.ReadTitlesAhead();
    ASSERT_TRUE(dlg.Create());
    // The reading ahead and Create both meet the missing album, but only Create may report it. The
    // dictionary file still exists, so it adds no box.
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Cannot open default.alb\nWill try to create"});
    EXPECT_EQ(dlg.TrackChooser().GetTitleCount(), 0);
    dlg.EndDialog(IDCANCEL);
}

TEST(PlayerWindowDeath, AnUnknownButtonIdFailsLoudly) {
    // The threadsafe style runs the test program afresh for the dying statement instead of only
    // forking, which matters in a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CPlayerDlg dlg;
    // The dialog is never created, so the fixture's folder and profile are not needed. The text is
    // matched against what the dying process writes to standard error.
    EXPECT_DEATH(dlg.Button(116), "no skin button with id 116");
}
