// The media window on the real engine: open, the millisecond clock, play, stop, seek, the
// position reports to the owner and their periods, files that do not open, pictures, placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "media/media_window.h"
#include "process.h"
#include "recording_media_engine.h"
#include "ui_hooks.h"
#include "wav_builder.h"

namespace {

// 44,100 frames of 16-bit stereo a second: 176,400 bytes.
std::string WaveOfMs(int ms) { return testwav::CommonWave(testwav::Audio(size_t(ms) * 1764 / 10)); }

void Ffmpeg(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"ffmpeg", "-nostdin", "-y", "-loglevel", "error"});
    testsupport::Require(testsupport::Run(arguments), "ffmpeg");
}

// The files every test uses, made once.
struct Files {
    testwav::TempDir dir;
    std::string tone, shortTone, video, coverMp3, text, empty, folder, missing;
    Files() {
        tone = dir.Write("tone.wav", WaveOfMs(1500));
        shortTone = dir.Write("short.wav", WaveOfMs(800));
        text = dir.Write("notes.wav", "These are notes, not sound.\n");
        empty = dir.Write("empty.mp3", "");
        folder = (dir.Path() / "folder.avi").string();
        std::filesystem::create_directory(folder);
        missing = (dir.Path() / "gone.wav").string();
        video = dir.Path() / "clip.mp4";
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1", "-f", "lavfi", "-i", "sine=duration=1",
                "-c:v", "mpeg4", "-c:a", "aac", "-shortest", video});
        const std::string cover = dir.Path() / "cover.png";
        Ffmpeg({"-f", "lavfi", "-i", "color=c=red:size=64x64", "-frames:v", "1", cover});
        // Cover art: a picture stream marked as attached, as taggers store it.
        coverMp3 = dir.Path() / "cover.mp3";
        Ffmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-i", cover, "-map", "0:a", "-map", "1:v", "-c:a", "libmp3lame",
                "-c:v", "png", "-disposition:v", "attached_pic", "-id3v2_version", "3", coverMp3});
    }
};

Files& TestFiles() {
    static Files files;
    return files;
}

// The main window's stand-in: it records the position reports with the time they came.
class Owner : public CWnd {
public:
    Owner() {
        Attach(&m_face, 0);
        clock.start();
    }
    struct Report {
        qint64 at;
        long position;
    };
    std::vector<Report> reports;
    QElapsedTimer clock;
    std::function<void(long)> onReport;

    LRESULT OnMediaPosition(WPARAM, LPARAM position) {
        reports.push_back({clock.elapsed(), long(position)});
        if (onReport) onReport(long(position));
        return 0;
    }
    LRESULT OnMediaLength(WPARAM, LPARAM length) {
        lengths.push_back(long(length));
        return 0;
    }
    long Last() const { return reports.empty() ? -1 : reports.back().position; }
    // The lengths the window told, in order: one when each open has finished, more as it learns.
    std::vector<long> lengths;

protected:
    const MessageMapBase* GetMessageMap() const override { return &kMap; }

private:
    QWidget m_face;
    static const MessageMap<Owner> kMap;
};

const MessageMap<Owner> Owner::kMap{OnMediaPositionMsg(&Owner::OnMediaPosition), OnMediaLengthMsg(&Owner::OnMediaLength)};

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

class MediaWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = &TestFiles();
        SetMessageBoxHook([this](const MessageBoxRequest& box) {
            boxes.push_back(box.text);
            return IDOK;
        });
        ASSERT_TRUE(media.Create(&owner, WS_CAPTION | WS_THICKFRAME | MCIWNDF_NOOPEN | MCIWNDF_NOTIFYPOS |
                                             MCIWNDF_NOTIFYMODE | MCIWNDF_NOMENU | MCIWNDF_NOPLAYBAR));
        media.SetTimeFormat("ms");
        media.SetActiveTimer(100);
        media.SetInactiveTimer(250);
    }
    void TearDown() override { SetMessageBoxHook({}); }

    // Asks for the file and runs the loop until its open has finished, then forgets the reports.
    bool OpenAndWait(const std::string& path) {
        const size_t told = owner.lengths.size();
        if (!media.Open(path)) return false;
        const bool finished = WaitFor([&] { return owner.lengths.size() > told; }, 6000);
        QTest::qWait(10);
        owner.reports.clear();
        return finished;
    }

    // Reports that arrive within ms.
    size_t ReportsDuring(int ms) {
        const size_t before = owner.reports.size();
        QTest::qWait(ms);
        return owner.reports.size() - before;
    }
    void ExpectGapsOfAtLeast(qint64 periodMs) {
        for (size_t i = 1; i < owner.reports.size(); ++i)
            EXPECT_GE(owner.reports[i].at - owner.reports[i - 1].at, periodMs - 2) << "report " << i;
    }

    Files* files = nullptr;
    std::vector<std::string> boxes;
    Owner owner;
    CMediaWindow media;
};

TEST_F(MediaWindowTest, IsAnOwnedHiddenWindowWithAFrame) {
    QWidget* window = media.Widget();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), owner.Widget());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
    owner.Widget()->show();
    media.ShowWindow(SW_SHOW);
    EXPECT_TRUE(window->isVisible());
    // Owned: kept above its owner, so a click on the owner buries no picture. X window managers
    // are told so (WM_TRANSIENT_FOR) only for a window of dialog type, not for a plain one.
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    media.ShowWindow(SW_HIDE);
    EXPECT_FALSE(window->isVisible());
}

// Open returns before the engine has the file; its outcome comes as the length, then position 0.
TEST_F(MediaWindowTest, OpenLeavesTheFileStoppedAtZeroWithItsLength) {
    QElapsedTimer asked;
    asked.start();
    ASSERT_TRUE(media.Open(files->tone));
    EXPECT_LT(asked.elapsed(), 20) << "the open is a request";
    EXPECT_EQ(media.GetLength(), 0) << "not known yet";
    ASSERT_TRUE(WaitFor([&] { return !owner.lengths.empty(); }, 6000));
    EXPECT_EQ(owner.lengths, std::vector<long>{1500});
    EXPECT_EQ(media.GetLength(), 1500);
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.Last(), 0) << "a new file's position is told";
    EXPECT_EQ(media.GetPosition(), 0);
    EXPECT_FALSE(media.HasVideo());
    EXPECT_EQ(ReportsDuring(500), 0u);
    EXPECT_EQ(media.GetPosition(), 0);
    EXPECT_TRUE(boxes.empty());
}

// Played to its end, each kind of file gives a last report of exactly the length opened with,
// also a video whose last picture starts before the end and an MP3 with its encoder padding.
TEST_F(MediaWindowTest, PlayingReportsAtMostOncePerPeriodAndEndsOnTheLength) {
    for (const std::string* path : {&files->tone, &files->video, &files->coverMp3}) {
        SCOPED_TRACE(*path);
        ASSERT_TRUE(OpenAndWait(*path));
        const long length = media.GetLength();
        ASSERT_GT(length, 500);
        media.Play();
        ASSERT_TRUE(WaitFor([&] { return owner.Last() == length; }, length + 3000));
        EXPECT_GE(owner.reports.size(), 3u);
        for (size_t i = 1; i < owner.reports.size(); ++i)
            EXPECT_LT(owner.reports[i - 1].position, owner.reports[i].position);
        ExpectGapsOfAtLeast(250);
        // The end holds: nothing more is reported and the position stays at the length.
        EXPECT_EQ(ReportsDuring(600), 0u);
        EXPECT_EQ(media.GetPosition(), length);
        EXPECT_EQ(media.GetLength(), length);
    }
}

TEST_F(MediaWindowTest, ThePeriodIsShorterWhileTheMediaWindowIsActive) {
    QWidget* window = media.Widget();
    owner.ShowWindow(SW_SHOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.Widget()));
    media.SetWindowPos(nullptr, 10, 10, 348, 120, SWP_SHOWWINDOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    media.SetInactiveTimer(1000);
    ASSERT_TRUE(OpenAndWait(files->tone));
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 1500; }, 4000));
    ExpectGapsOfAtLeast(100);
    // About one report each 100 ms of the 1.5 s, where the inactive period allows two.
    EXPECT_GE(owner.reports.size(), 8u);
}

TEST_F(MediaWindowTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
    ASSERT_TRUE(OpenAndWait(files->tone));
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return owner.Last() > 200; }, 3000));
    media.Stop();
    QTest::qWait(300);  // a change held back for its period may still come
    const long stopped = media.GetPosition();
    EXPECT_GT(stopped, 200);
    EXPECT_LT(stopped, 1500);
    EXPECT_EQ(ReportsDuring(600), 0u);
    EXPECT_EQ(media.GetPosition(), stopped);

    const size_t before = owner.reports.size();
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return owner.reports.size() > before; }, 2000));
    EXPECT_GT(owner.reports[before].position, stopped);
    EXPECT_LT(owner.reports[before].position, stopped + 600);
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 1500; }, 3000));
}

// Seeks one after the other, while stopped: each reports where it landed and stays there.
TEST_F(MediaWindowTest, ASeekWhileStoppedReportsTheTargetAndStaysThere) {
    ASSERT_TRUE(OpenAndWait(files->tone));
    struct Case {
        long target;
        long landed;
    };
    const Case cases[] = {
        {700, 700}, {MCIWND_START, 0}, {1234, 1234}, {1500, 1500}, {0, 0}, {99999, 1500}, {-5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        media.Seek(c.target);
        ASSERT_TRUE(WaitFor([&] { return owner.Last() == c.landed; }, 1000));
        EXPECT_EQ(media.GetPosition(), c.landed);
        EXPECT_EQ(ReportsDuring(400), 0u);
        EXPECT_EQ(media.GetPosition(), c.landed);
    }
    ExpectGapsOfAtLeast(250);
}

// Wound to its end, the length is reported once, and playing from there does not report it again.
TEST_F(MediaWindowTest, ASeekToTheLengthReportsTheLengthOnce) {
    ASSERT_TRUE(OpenAndWait(files->tone));
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return owner.Last() > 0; }, 2000));
    media.Seek(1500);
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 1500; }, 1000));
    media.Play();
    QTest::qWait(600);
    int ends = 0;
    for (const Owner::Report& report : owner.reports) ends += report.position == 1500;
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(owner.Last(), 1500);
}

TEST_F(MediaWindowTest, OpenReplacesThePreviousFile) {
    ASSERT_TRUE(OpenAndWait(files->tone));
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return owner.Last() > 0; }, 2000));
    ASSERT_TRUE(media.Open(files->shortTone));
    ASSERT_TRUE(WaitFor([&] { return owner.lengths.back() == 800; }, 6000));
    EXPECT_EQ(media.GetLength(), 800);
    EXPECT_EQ(media.GetPosition(), 0);
    EXPECT_EQ(owner.Last(), 0);
    // Stopped: the old file's clock reports nothing into the new one.
    const size_t before = owner.reports.size();
    QTest::qWait(500);
    EXPECT_EQ(owner.reports.size(), before);
    EXPECT_EQ(media.GetPosition(), 0);
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 800; }, 3000));
}

// The owner opens the next file from inside the report of the end, as the player does, and plays
// it before the open has finished: the play applies once it has.
TEST_F(MediaWindowTest, TheOwnerMayOpenTheNextFileFromTheReportOfTheEnd) {
    ASSERT_TRUE(OpenAndWait(files->shortTone));
    int opened = 0;
    owner.onReport = [&](long position) {
        if (position != 800) return;
        ++opened;
        EXPECT_TRUE(media.Open(files->tone));
        media.Play();
    };
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 1500; }, 6000));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(media.GetLength(), 1500);
}

TEST_F(MediaWindowTest, AFileThatCannotOpenIsReportedOnceByName) {
    const struct {
        std::string path;
        std::string reason;  // part of the message, where it is ours to say
    } cases[] = {
        {files->missing, "No such file or directory"},
        {files->text, ""},
        {files->empty, ""},
        {files->folder, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(OpenAndWait(files->tone));
        boxes.clear();
        owner.lengths.clear();
        ASSERT_TRUE(media.Open(c.path));
        ASSERT_TRUE(WaitFor([&] { return !boxes.empty(); }, 6000));
        EXPECT_EQ(owner.lengths, std::vector<long>{0}) << "the owner hears that it did not open";
        EXPECT_TRUE(owner.reports.empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("\"" + c.path + "\": "), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
        EXPECT_GT(boxes[0].size(), c.path.size() + 6) << "no reason given: " << boxes[0];
        EXPECT_EQ(media.GetLength(), 0);
        EXPECT_EQ(media.GetPosition(), 0);
        // The player goes on as if it had opened: play and seek do nothing and report nothing.
        media.Play();
        media.Seek(500);
        EXPECT_EQ(ReportsDuring(400), 0u);
        EXPECT_EQ(boxes.size(), 1u);
    }
}

TEST_F(MediaWindowTest, HasVideoOnlyForAPictureThatIsNotCoverArt) {
    const struct {
        const std::string* path;
        bool video;
    } cases[] = {{&files->tone, false}, {&files->coverMp3, false}, {&files->video, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.path);
        ASSERT_TRUE(OpenAndWait(*c.path));
        EXPECT_GT(media.GetLength(), 0);
        EXPECT_EQ(media.HasVideo(), c.video ? TRUE : FALSE);
    }
    // Open sized the picture area to the video's picture.
    EXPECT_EQ(media.Widget()->size(), QSize(320, 240));
}

// What GetWindowRect reads at the end of one run is what the next run gives SetWindowPos.
TEST_F(MediaWindowTest, PlacementRoundTripsTheOuterCorner) {
    CRect stored{37, 58, 0, 0};
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        CMediaWindow window;
        ASSERT_TRUE(window.Create(&owner, WS_CAPTION | WS_THICKFRAME));
        window.SetWindowPos(nullptr, stored.left, stored.top, 348, 0, SWP_NOACTIVATE);
        CRect rect;
        window.GetWindowRect(&rect);
        EXPECT_EQ(rect.left, stored.left);
        EXPECT_EQ(rect.top, stored.top);
        EXPECT_EQ(rect.Width(), 348);
        EXPECT_GE(rect.Height(), 1);
        if (run == 1) {
            window.ShowWindow(SW_SHOW);
            QTest::qWait(50);
            window.ShowWindow(SW_HIDE);
        }
        window.GetWindowRect(&stored);
        EXPECT_EQ(stored.left, 37);
        EXPECT_EQ(stored.top, 58);
    }
}

// A change inside the period is held back to its end, then reported once with the latest position.
TEST_F(MediaWindowTest, AChangeWithinThePeriodIsReportedWhenThePeriodEnds) {
    RecordingMedia recording;
    CMediaWindow window;
    ASSERT_TRUE(window.Create(&owner, WS_CAPTION | WS_THICKFRAME));
    window.SetInactiveTimer(300);
    ASSERT_TRUE(window.Open("a.wav"));
    ASSERT_EQ(owner.reports.size(), 1u) << "position 0 of the new file";
    owner.reports.clear();
    recording.position = 100;
    recording.Moved();
    ASSERT_EQ(owner.reports.size(), 1u);
    recording.position = 200;
    recording.Moved();
    recording.position = 250;
    recording.Moved();
    EXPECT_EQ(owner.reports.size(), 1u);
    ASSERT_TRUE(WaitFor([&] { return owner.reports.size() == 2; }, 1000));
    EXPECT_EQ(owner.Last(), 250);
    ExpectGapsOfAtLeast(300);
    // Unmoved, nothing more comes.
    recording.Moved();
    EXPECT_EQ(ReportsDuring(400), 0u);
}

// The owner's window may go first, taking the media window with it; the object stays harmless.
TEST_F(MediaWindowTest, OutlivingItsOwnersWindowIsHarmless) {
    auto face = std::make_unique<QWidget>();
    CWnd ownerWindow;
    ownerWindow.Attach(face.get(), 0);
    CMediaWindow window;
    ASSERT_TRUE(window.Create(&ownerWindow, WS_CAPTION | WS_THICKFRAME));
    ASSERT_TRUE(window.Open(files->tone));
    QTest::qWait(100);
    window.Play();
    face.reset();
    EXPECT_EQ(window.Widget(), nullptr);
    EXPECT_FALSE(window.Open(files->shortTone));
    window.Seek(100);
    window.Stop();
    CRect rect{1, 2, 3, 4};
    window.GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 1);
    QTest::qWait(300);
}

}  // namespace

TEST_F(MediaWindowTest, TheVolumeIsTheEnginesFromFileToFileWithinNoneAndFull) {
    EXPECT_EQ(media.GetVolume(), 100) << "a new engine plays at the file's own loudness";
    media.SetVolume(40);
    EXPECT_EQ(media.GetVolume(), 40);
    ASSERT_TRUE(media.Open(files->tone));
    EXPECT_EQ(media.GetVolume(), 40) << "set before any file";
    ASSERT_TRUE(media.Open(files->shortTone));
    media.Play();
    EXPECT_EQ(media.GetVolume(), 40) << "kept by the next file";
    media.SetVolume(150);
    EXPECT_EQ(media.GetVolume(), 100) << "never louder than the file";
    media.SetVolume(-3);
    EXPECT_EQ(media.GetVolume(), 0);
}
