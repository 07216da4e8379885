// The media window on the real engine: open, the millisecond clock, play, stop, seek, the
// position reports to the owner and their periods, files that do not open, pictures, placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "platform/media/media_window.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"
#include "tests/support/recording_media_engine.h"
#include "tests/support/wav_builder.h"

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
    std::string tone, shortTone, video, coverMp3, text, empty, folder, missing, fifo, tiny, longTone, vbr;
    Files() {
        tone = dir.Write("tone.wav", WaveOfMs(1500));
        shortTone = dir.Write("short.wav", WaveOfMs(800));
        text = dir.Write("notes.wav", "These are notes, not sound.\n");
        empty = dir.Write("empty.mp3", "");
        folder = (dir.Path() / "folder.avi").string();
        std::filesystem::create_directory(folder);
        missing = (dir.Path() / "gone.wav").string();
        // A folder dropped on the player can hold one; nothing ever writes to it.
        fifo = (dir.Path() / "pipe.wav").string();
        mkfifo(fifo.c_str(), 0600);
        tiny = dir.Write("tiny.wav", WaveOfMs(73));
        longTone = dir.Write("long.wav", WaveOfMs(7000));
        // Loud first, then silent: a VBR stream without a Xing header, whose length a reader
        // estimates from its first frames' rate as about half of what it holds.
        vbr = dir.Path() / "vbr.mp3";
        Ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=1:a=0.5", "-f", "lavfi", "-i", "anullsrc=d=3:r=44100:cl=mono",
                "-filter_complex", "[0][1]concat=n=2:v=0:a=1", "-c:a", "libmp3lame", "-q:a", "4", "-write_xing", "0", vbr});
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
        ASSERT_TRUE(media.Create(&owner, WS_CAPTION | WS_THICKFRAME | MCIWNDF_NOOPEN | MCIWNDF_NOTIFYPOS |
                                             MCIWNDF_NOTIFYMODE | MCIWNDF_NOMENU | MCIWNDF_NOPLAYBAR));
        media.SetTimeFormat("ms");
        media.SetActiveTimer(100);
        media.SetInactiveTimer(250);
    }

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
    MessageBoxRecorder boxes;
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

// Seeks one after the other, while stopped: each reports where it landed, once, and stays there.
TEST_F(MediaWindowTest, ASeekWhileStoppedReportsTheTargetAndStaysThere) {
    ASSERT_TRUE(OpenAndWait(files->tone));
    struct Case {
        long target;
        long landed;
    };
    const Case cases[] = {
        {700, 700}, {MCIWND_START, 0}, {1234, 1234}, {1500, 1500}, {0, 0}, {99999, 1500}, {-5, 0},
    };
    std::vector<long> landed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        media.Seek(c.target);
        ASSERT_TRUE(WaitFor([&] { return owner.Last() == c.landed; }, 1000));
        EXPECT_EQ(media.GetPosition(), c.landed);
        landed.push_back(c.landed);
    }
    // A report between two seeks, or after the last, would stand in this list: each landing was
    // told once and nothing moved from there.
    EXPECT_EQ(ReportsDuring(400), 0u);
    std::vector<long> told;
    for (const Owner::Report& report : owner.reports) told.push_back(report.position);
    EXPECT_EQ(told, landed);
    EXPECT_EQ(media.GetPosition(), 0);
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
        EXPECT_NE(boxes[0].text.find("\"" + c.path + "\": "), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(c.reason), std::string::npos) << boxes[0].text;
        EXPECT_GT(boxes[0].text.size(), c.path.size() + 6) << "no reason given: " << boxes[0].text;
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

// A file that opens nothing on its own behalf: a playlist naming a track and a URL on a loopback
// port that counts who comes.
TEST_F(MediaWindowTest, APlaylistIsOneFileThatDoesNotOpenAndReachesNoNetwork) {
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);
    socklen_t length = sizeof address;
    getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/stream.mp3";
    for (const std::string& text : {"#EXTM3U\n" + url + "\n" + files->tone + "\n", files->tone + "\n" + url + "\n"}) {
        SCOPED_TRACE(text);
        const std::string playlist = files->dir.Write("list.m3u", text);
        boxes.clear();
        ASSERT_TRUE(media.Open(playlist));
        ASSERT_TRUE(WaitFor([&] { return !boxes.empty(); }, 6000)) << "a playlist is no track";
        EXPECT_NE(boxes[0].text.find("list.m3u"), std::string::npos) << boxes[0].text;
        EXPECT_EQ(media.GetLength(), 0) << "nor is its first track open in its place";
        owner.reports.clear();
        media.Play();
        EXPECT_EQ(ReportsDuring(700), 0u);
        EXPECT_LT(accept(server, nullptr, nullptr), 0) << "no request came to " << url;
    }
    close(server);
}

TEST_F(MediaWindowTest, AFifoIsNotOpenedAndTheEngineGoesOn) {
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(media.Open(files->fifo));
    ASSERT_TRUE(WaitFor([&] { return !boxes.empty(); }, 2000)) << "no writer ever comes";
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_NE(boxes[0].text.find("not a regular file"), std::string::npos) << boxes[0].text;
    ASSERT_TRUE(OpenAndWait(files->tone));
    EXPECT_EQ(media.GetLength(), 1500);
    EXPECT_EQ(boxes.size(), 1u);
}

// The length known at open is an estimate: the media plays on past it and the end is where the
// media ends, told as the last length and the last report.
TEST_F(MediaWindowTest, AnUnderEstimatedLengthFollowsTheMediaToItsEnd) {
    ASSERT_TRUE(OpenAndWait(files->vbr));
    const long estimate = media.GetLength();
    ASSERT_GT(estimate, 1000);
    ASSERT_LT(estimate, 3500) << "the file no longer shows the fault";
    QElapsedTimer played;
    played.start();
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return media.GetPosition() == media.GetLength() && owner.Last() == media.GetLength(); }, 9000));
    EXPECT_GE(played.elapsed(), 3500) << "it played to the end of its sound";
    EXPECT_GE(media.GetLength(), 3900);
    EXPECT_LE(media.GetLength(), 4200);
    EXPECT_EQ(owner.lengths.back(), media.GetLength()) << "the owner was told the true length";
    for (size_t i = 0; i + 1 < owner.reports.size(); ++i)
        EXPECT_LT(owner.reports[i].position, owner.lengths.back()) << "only the last report is the end";
}

// Winding while stopped after the track has played: each step starts from the target of the last.
TEST_F(MediaWindowTest, AfterASeekThePositionIsExactlyItsTarget) {
    ASSERT_TRUE(OpenAndWait(files->longTone));
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return media.GetPosition() > 600; }, 3000));
    media.Stop();
    QTest::qWait(200);
    long target = media.GetPosition();
    for (int step = 0; step < 2; ++step) {
        target += 2000;
        media.Seek(media.GetPosition() + 2000);
        EXPECT_EQ(media.GetPosition(), target) << "step " << step;
        QTest::qWait(400);
        EXPECT_EQ(media.GetPosition(), target) << "step " << step << ", once landed";
    }
    media.Play();
    // A step back to where it was stopped would be two seconds behind, past this wait.
    EXPECT_TRUE(WaitFor([&] { return media.GetPosition() > target; }, 1000)) << "playing on does not step back";
    EXPECT_GE(media.GetPosition(), target);
}

// Rewinding while playing, as Previous and the wind timer do: a seek followed by Play reads its
// target until it lands, also after the file before had seeks of its own.
TEST_F(MediaWindowTest, ASeekThenPlayReadsTheTargetUntilItLands) {
    ASSERT_TRUE(OpenAndWait(files->longTone));
    for (long target : {1000L, 2000L, 3000L}) media.Seek(target);
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 3000; }, 2000));
    ASSERT_TRUE(OpenAndWait(files->longTone));
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return media.GetPosition() > 1500; }, 4000));
    media.Seek(200);
    media.Play();
    EXPECT_GE(media.GetPosition(), 200);
    EXPECT_LT(media.GetPosition(), 700) << "not the place it left";
}

// A track shorter than the output's buffer is all decoded at open: stopped, it stays at 0.
TEST_F(MediaWindowTest, AVeryShortTrackEndsOnlyWhenPlayed) {
    ASSERT_TRUE(OpenAndWait(files->tiny));
    EXPECT_EQ(media.GetLength(), 73);
    EXPECT_EQ(ReportsDuring(1200), 0u);
    EXPECT_EQ(media.GetPosition(), 0);
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 73; }, 3000));
    EXPECT_EQ(ReportsDuring(600), 0u) << "the end is told once";
}

// Wound while stopped to where the rest of the track is all decoded at once: it plays that rest,
// not the track again from its start, and ends.
TEST_F(MediaWindowTest, WoundCloseToItsEndATrackPlaysTheRestFromThere) {
    ASSERT_TRUE(OpenAndWait(files->longTone));
    media.Seek(6960);
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 6960; }, 2000));
    QTest::qWait(300);
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 7000; }, 3000));
    for (const Owner::Report& report : owner.reports) EXPECT_GE(report.position, 6960);
}

// A Play and a seek asked before the open has finished apply once it has.
TEST_F(MediaWindowTest, RequestsMadeWhileOpeningApplyOnceOpen) {
    ASSERT_TRUE(media.Open(files->longTone));
    media.Seek(5000);
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 5000; }, 6000));
    EXPECT_EQ(media.GetLength(), 7000);
    ASSERT_TRUE(media.Open(files->shortTone));
    media.Play();
    ASSERT_TRUE(WaitFor([&] { return owner.Last() == 800; }, 6000)) << "it played";
}

// Opens asked one after the other faster than the engine can open them: only the last one counts,
// and what was asked for a file before it does not carry over to it.
TEST_F(MediaWindowTest, OnlyTheLastOfManyOpensCountsAndKeepsItsOwnRequests) {
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(media.Open(i % 2 ? files->video : files->longTone));
        media.Seek(4000);
        media.Play();
    }
    ASSERT_TRUE(media.Open(files->shortTone));
    ASSERT_TRUE(WaitFor([&] { return !owner.lengths.empty() && owner.lengths.back() == 800; }, 6000));
    EXPECT_EQ(ReportsDuring(600), 0u) << "stopped at 0, as opened";
    EXPECT_EQ(media.GetPosition(), 0);
    EXPECT_FALSE(media.HasVideo());
    EXPECT_TRUE(boxes.empty());
}

// The window shows only a file that opened: a video that cannot be opened leaves no empty frame.
TEST_F(MediaWindowTest, ShownOnlyOnceItsFileHasOpened) {
    owner.Widget()->show();
    ASSERT_TRUE(media.Open(files->text));
    media.ShowWindow(SW_SHOW);
    EXPECT_FALSE(media.IsWindowVisible()) << "still opening";
    ASSERT_TRUE(WaitFor([&] { return !boxes.empty(); }, 6000));
    media.ShowWindow(SW_SHOW);
    EXPECT_FALSE(media.IsWindowVisible()) << "it did not open";
    ASSERT_TRUE(media.Open(files->video));
    ASSERT_TRUE(WaitFor([&] { return media.IsWindowVisible(); }, 6000)) << "shown as asked once open";
    media.ShowWindow(SW_HIDE);
    EXPECT_FALSE(media.IsWindowVisible());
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
