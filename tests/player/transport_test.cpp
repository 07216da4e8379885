// The transport, the play order and loading a track, against a media engine that records what it
// is told.
#include <gtest/gtest.h>

#include <string>

#include <QWidget>

#include "platform/random.h"
#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/recording_media_engine.h"

using namespace testwav;

namespace {

// Drives the player by sending it command and timer messages and by setting the recording engine's
// length and position, then compares the engine calls, the lit buttons and the display with what
// is expected. Most tests go through Start, which writes an album and creates the dialog; a length
// must be set before that, since the first track opens during creation. Take hands over the calls
// recorded so far and empties the list, so a test calls it after its preparations to leave only
// the calls of the step under test. Tests that need several players build their own dialogs
// against the same engine.
class Transport : public PlayerWindow {
protected:
    // An album of `count` WAV files a.wav, b.wav, ... and a player started on it.
    void Start(int count) {
        std::string album;
        // A count of 0 writes an empty album, and the single-letter names let a test turn a
        // displayed title back into a track index.
        for (int i = 0; i < count; ++i) {
            m_tracks.push_back(m_dir.Write(std::string(1, char('a' + i)) + ".wav", CommonWave(Audio(8))));
            album += m_tracks.back() + "\r\n";
        }
        WriteFile("default.alb", album);
        ASSERT_TRUE(m_dlg.Create());
        // A real tick between two steps would add seeks that the exact call lists do not expect.
        m_dlg.KillTimer(122);  // the tests tick the wind themselves
        // Drops the open of the first track, so that each test starts with an empty record.
        m_media.Take();
    }
    void TearDown() override {
        // This also runs after tests that never created m_dlg and after the one that has already
        // closed it, so EndDialog has to accept both.
        m_dlg.EndDialog(IDCANCEL);
        PlayerWindow::TearDown();
    }
    void Command(int id) { m_dlg.SendMessageToWindow({MessageKind::Command, id, BN_CLICKED}); }
    void Tick() { m_dlg.SendMessageToWindow({MessageKind::Timer, 122}); }
    // This overload hides the fixture's Report of the same name, so the base version must be
    // called by its qualified name.
    void Report(long position) { PlayerWindow::Report(m_dlg, position); }
    void Options(int continuous, int loop, int random) { SetOptions(m_dlg, continuous, loop, random); }
    // Leaves out the option buttons, which may be lit as well, and keeps the order of LitButtons,
    // on which the comparisons with ordered lists depend.
    std::vector<int> LitTransport() {
        std::vector<int> lit;
        for (int id : LitButtons(m_dlg))
            if (id == IDC_PLAY || id == IDC_PAUSE || id == IDC_STOP || id == IDC_REWIND || id == IDC_FASTFORWARD)
                lit.push_back(id);
        return lit;
    }
    std::string Open(int track) { return "open " + m_tracks[size_t(track)]; }

    RecordingMedia m_media;  // before the player: its media window takes this engine
    CPlayerDlg m_dlg;
    std::vector<std::string> m_tracks;
};

using Calls = std::vector<std::string>;
using Lit = std::vector<int>;

}  // namespace

TEST_F(Transport, StartUpOpensTheFirstTrackStoppedAtItsLength) {
    // The scale is the length divided by 142 and rounded down: 1500 / 142 gives 10.
    m_media.defaultLength = 1500;
    Start(2);
    EXPECT_EQ(LitTransport(), (Lit{IDC_STOP}));
    EXPECT_EQ(m_dlg.MediaWindow().GetLength(), 1500);
    EXPECT_TRUE(ScaleIs(m_dlg, 10));
    EXPECT_TRUE(m_media.Take().empty()) << "opened, not played";
}

TEST_F(Transport, EachCommandInEachStateLightsAndSendsWhatItShould) {
    enum class From { Stopped, Playing, Paused, StoppedWinding, PlayingWinding };
    // Lit buttons in id order: Play 101, Pause 104, Stop 105, Rewind 107, Fast-forward 108.
    struct Case {
        From from;
        int command;
        Lit lit;
        Calls calls;
    };
    // A paused player ignores both scan buttons, so there is no paused and winding state to start
    // from. Stop is sent to the engine even when the player is already stopped, while Pause sends
    // "resume" only from the paused state.
    const Case cases[] = {
        {From::Stopped, IDC_PLAY, {IDC_PLAY}, {"play"}},
        {From::Stopped, IDC_PAUSE, {IDC_STOP}, {}},
        {From::Stopped, IDC_STOP, {IDC_STOP}, {"stop"}},
        {From::Stopped, IDC_REWIND, {IDC_STOP, IDC_REWIND}, {}},
        {From::Stopped, IDC_FASTFORWARD, {IDC_STOP, IDC_FASTFORWARD}, {}},
        {From::Playing, IDC_PLAY, {IDC_PLAY}, {"play"}},
        {From::Playing, IDC_PAUSE, {IDC_PLAY, IDC_PAUSE}, {"pause"}},
        {From::Playing, IDC_STOP, {IDC_STOP}, {"stop"}},
        {From::Playing, IDC_REWIND, {IDC_PLAY, IDC_REWIND}, {}},
        {From::Playing, IDC_FASTFORWARD, {IDC_PLAY, IDC_FASTFORWARD}, {}},
        {From::Paused, IDC_PLAY, {IDC_PLAY}, {"play"}},
        {From::Paused, IDC_PAUSE, {IDC_PLAY}, {"resume"}},
        {From::Paused, IDC_STOP, {IDC_STOP}, {"stop"}},
        {From::Paused, IDC_REWIND, {IDC_PLAY, IDC_PAUSE}, {}},
        {From::Paused, IDC_FASTFORWARD, {IDC_PLAY, IDC_PAUSE}, {}},
        // Pause while stopped changes nothing, not even a lit scan button.
        {From::StoppedWinding, IDC_PAUSE, {IDC_STOP, IDC_FASTFORWARD}, {}},
        {From::StoppedWinding, IDC_REWIND, {IDC_STOP, IDC_REWIND}, {}},
        {From::StoppedWinding, IDC_PLAY, {IDC_PLAY}, {"play"}},
        {From::PlayingWinding, IDC_PAUSE, {IDC_PLAY, IDC_PAUSE}, {"pause"}},
        {From::PlayingWinding, IDC_STOP, {IDC_STOP}, {"stop"}},
    };
    Start(1);
    int row = 0;
    for (const Case& c : cases) {
        // One player serves all the rows, so Stop first clears what the row before left, a lit
        // scan included. The From state is then built up by real commands: PlayingWinding is Stop,
        // Play, Fast-forward.
        Command(IDC_STOP);
        if (c.from == From::Playing || c.from == From::Paused || c.from == From::PlayingWinding) Command(IDC_PLAY);
        if (c.from == From::Paused) Command(IDC_PAUSE);
        if (c.from == From::StoppedWinding || c.from == From::PlayingWinding) Command(IDC_FASTFORWARD);
        // The commands that built the state have recorded calls of their own, which must not count
        // for the row.
        m_media.Take();
        Command(c.command);
        EXPECT_EQ(LitTransport(), c.lit) << "row " << row;
        EXPECT_EQ(m_media.Take(), c.calls) << "row " << row;
        ++row;
    }
}

TEST_F(Transport, TheTimerWindsThreeSecondsForwardAndFourBackClampedAndPlaysOnOnlyWhenPlaying) {
    m_media.defaultLength = 7000;
    Start(2);
    Command(IDC_FASTFORWARD);
    // A tick starts from the engine's position, which each seek moves, so ticks add up: 0 to 3000,
    // then 6000, then 9000 cut to the length of 7000.
    Tick();
    EXPECT_EQ(m_media.Take(), (Calls{"seek 3000"})) << "stopped: the position moves silently";
    Tick();
    Tick();
    EXPECT_EQ(m_media.Take(), (Calls{"seek 6000", "seek 7000"})) << "not beyond the length";

    Command(IDC_PLAY);
    Command(IDC_REWIND);
    // Setting the position directly gives the rewind a known start: 5000 - 4000 is 1000, and 1000
    // - 4000 is below zero and becomes 0. Each seek is followed by a play because the player is
    // playing now.
    m_media.position = 5000;
    m_media.Take();
    Tick();
    Tick();
    EXPECT_EQ(m_media.Take(), (Calls{"seek 1000", "play", "seek 0", "play"})) << "not below 0";

    // Rewind is still lit and the player still plays, so a handler that ignored the timer's id
    // would seek here.
    m_dlg.SendMessageToWindow({MessageKind::Timer, 7});
    EXPECT_TRUE(m_media.Take().empty()) << "other timers are not the wind timer";
}

TEST_F(Transport, AReportOfTheLengthEndsTheTrackWhateverBroughtItThere) {
    m_media.defaultLength = 7000;
    Start(3);
    Command(IDC_FASTFORWARD);
    // One step from the end: 5000 + 3000 is 8000, cut to 7000, which equals the length. The player
    // is stopped, so the next track is opened without a play.
    m_media.position = 5000;
    Tick();
    // The media window reports the seek's target, the length, which ends the track.
    EXPECT_EQ(m_media.Take(), (Calls{"seek 7000", Open(1)}));
    EXPECT_EQ(Shown(m_dlg), "b.wav");
    EXPECT_EQ(LitTransport(), (Lit{IDC_STOP, IDC_FASTFORWARD})) << "a lit scan carries into the next track";

    Report(6999);
    EXPECT_TRUE(m_media.Take().empty()) << "only exact equality ends a track";
    Report(7000);
    EXPECT_EQ(m_media.Take(), (Calls{Open(2)})) << "a report of the length while playing ends it too";
}

TEST_F(Transport, ATrackLoadsInTheTransportStateItFinds) {
    // No options are set here, so the test relies on those the player starts with: Next advances
    // in order and goes from the last track to the first.
    Start(3);
    Command(IDC_NEXT);
    EXPECT_EQ(m_media.Take(), (Calls{Open(1)})) << "stopped: opened, not played";
    Command(IDC_PLAY);
    m_media.Take();
    Command(IDC_NEXT);
    EXPECT_EQ(m_media.Take(), (Calls{Open(2), "play"}));
    Command(IDC_PAUSE);
    m_media.Take();
    // The third Next wraps from track 2 to track 0. The engine is told to play and then to pause,
    // in that order, which leaves the new track paused and not stopped.
    Command(IDC_NEXT);
    EXPECT_EQ(m_media.Take(), (Calls{Open(0), "play", "pause"})) << "paused: opens paused at its start";
}

TEST_F(Transport, ThePlayOrderFollowsTheOptions) {
    struct Case {
        const char* what;
        int tracks, continuous, loop, random, current;
        int command;  // IDC_NEXT, or 0 for the end of the track
        int expected; // -1: nothing loaded
    };
    // Loop wins over Random, as the fourth row shows with both on. No row expects a play, because
    // the player stays stopped throughout.
    const Case cases[] = {
        {"Continuous off: Next does nothing", 3, 0, 0, 0, 1, IDC_NEXT, -1},
        {"Continuous off: the end stays at the end", 3, 0, 0, 0, 1, 0, -1},
        {"Loop: Next plays the same track again", 3, 1, 1, 0, 1, IDC_NEXT, 1},
        {"Loop: so does the end", 3, 1, 1, 1, 2, 0, 2},
        {"in order", 3, 1, 0, 0, 0, IDC_NEXT, 1},
        {"after the last the first", 3, 1, 0, 0, 2, 0, 0},
        {"random with one track plays it again", 1, 1, 0, 1, 0, IDC_NEXT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPlayerDlg dlg;
        std::string album;
        // These files are never written: the recording engine opens a path without one, and with
        // no tag or dictionary title the display shows the file name, which identifies the track.
        for (int i = 0; i < c.tracks; ++i) album += (m_dir.Path() / (std::to_string(i) + ".wav")).string() + "\n";
        WriteFile("default.alb", album);
        ASSERT_TRUE(dlg.Create());
        SetOptions(dlg, c.continuous, c.loop, c.random);
        Choose(dlg, c.current);
        ASSERT_EQ(Shown(dlg), std::to_string(c.current) + ".wav");
        // Choosing the current track may have opened it, and that call is not part of the case.
        m_media.Take();
        // Each track has the engine's default length, so reporting that length is the end of the
        // track. In the row "after the last the first", track 2 ends this way and track 0 opens.
        if (c.command)
            dlg.SendMessageToWindow({MessageKind::Command, c.command, BN_CLICKED});
        else
            PlayerWindow::Report(dlg, m_media.defaultLength);
        const Calls calls = m_media.Take();
        if (c.expected < 0) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(Shown(dlg), std::to_string(c.current) + ".wav");
        } else {
            EXPECT_EQ(calls, (Calls{"open " + (m_dir.Path() / (std::to_string(c.expected) + ".wav")).string()}));
            EXPECT_EQ(Shown(dlg), std::to_string(c.expected) + ".wav");
        }
        dlg.EndDialog(IDCANCEL);
    }
}

TEST_F(Transport, RandomNextFollowsTheSeededDrawsInsideTheAlbum) {
    Start(5);
    Options(1, 0, 1);
    // Seeding comes after the start and the options, so that no earlier draw can shift the
    // sequence. From here one draw more or less per Next would change the whole order.
    SeedRandom(7);
    std::vector<int> seen;
    std::string order;
    for (int i = 0; i < 200; ++i) {
        Command(IDC_NEXT);
        // The current track is not excluded from the draw: the player starts on index 0 and the
        // first Next draws 0 again. The highest draw, 32767, gives 32767 x 5 / 32768, just under
        // 5, so the index stays within 0 to 4.
        seen.push_back(Shown(m_dlg)[0] - 'a');
        order += char('0' + seen.back());
    }
    // Seed 7's draws, one per Next, each floor(draw x 5 / 32768).
    EXPECT_EQ(order,
              "02212041430432100322014132222132001101143421414431"
              "02324333232040042401132121334200444321234011201040"
              "32104230034402144302401104024234344342233014112421"
              "22022404300030041020331444302304114444001333044040");
    for (int i = 0; i < 5; ++i) EXPECT_NE(std::count(seen.begin(), seen.end(), i), 0) << "index " << i << " drawn";
    int repeats = 0;
    // The comparison adds 1 for each pair of equal neighbours, such as the second and third draws,
    // both 2.
    for (size_t i = 1; i < seen.size(); ++i) repeats += seen[i] == seen[i - 1];
    EXPECT_GT(repeats, 0) << "the same track may come twice in a row";
}

TEST_F(Transport, PreviousRestartsAfterTheFirstSecondElseGoesBackWithoutWrapping) {
    Start(3);
    Options(0, 0, 0);
    Choose(m_dlg, 2);
    ASSERT_EQ(Shown(m_dlg), "c.wav");
    m_media.Take();
    // The limit is 1000 ms: at 1001 Previous seeks to the start, while at exactly 1000 it tries to
    // go back a track, which Continuous must allow.
    m_media.position = 1001;
    Command(IDC_PREVIOUS);
    EXPECT_EQ(m_media.Take(), (Calls{"seek 0"})) << "restarts whatever the options";

    m_media.position = 1000;
    Command(IDC_PREVIOUS);
    EXPECT_TRUE(m_media.Take().empty()) << "Continuous off";

    // Random is on, yet Previous goes from index 2 to index 1, the neighbour in album order.
    Options(1, 0, 1);
    Command(IDC_PREVIOUS);
    EXPECT_EQ(m_media.Take(), (Calls{Open(1)})) << "Random does not affect Previous";
    Command(IDC_PLAY);
    m_media.Take();
    m_media.position = 1500;
    Command(IDC_PREVIOUS);
    EXPECT_EQ(m_media.Take(), (Calls{"seek 0", "play"}));

    // Below the limit again, so that Previous chooses a track instead of restarting this one.
    m_media.position = 0;
    Options(1, 1, 0);
    Command(IDC_PREVIOUS);
    EXPECT_EQ(m_media.Take(), (Calls{Open(1), "play"})) << "Loop reloads the same track";
    Options(1, 0, 0);
    Command(IDC_PREVIOUS);
    EXPECT_EQ(m_media.Take(), (Calls{Open(0), "play"}));
    Command(IDC_PREVIOUS);
    EXPECT_TRUE(m_media.Take().empty()) << "no wrap before the first track";
    // On the first track the check for a track before it comes ahead of Loop, so nothing is
    // reloaded.
    Options(1, 1, 0);
    Command(IDC_PREVIOUS);
    EXPECT_TRUE(m_media.Take().empty()) << "nor with Loop on the first";
}

TEST_F(Transport, PositionReportsSetTheElapsedTimeAndAnUnclampedKnob) {
    m_media.defaultLength = 1500;
    Start(1);
    // With Continuous on, the report of 1500 would end the only track and load it again, and the
    // knob could not be seen at its end.
    Options(0, 0, 0);
    Report(1499);
    EXPECT_EQ(TimeShown(m_dlg), "00:01");
    // A length of 1500 gives a scale of 10, and 1499 / 10 rounds down to 149. Elapsed time is
    // rounded down too, so 1499 ms shows as one second.
    EXPECT_EQ(KnobShownAt(m_dlg), 149);
    Report(1500);
    EXPECT_EQ(KnobShownAt(m_dlg), 150) << "past the bar's travel";
    EXPECT_TRUE(m_media.Take().empty()) << "Continuous off: the track stays at its end";
    EXPECT_EQ(LitTransport(), (Lit{IDC_STOP}));
}

TEST_F(Transport, AShortTrackHasAScaleOfOne) {
    struct Case {
        long length;
        int scale;
    };
    // The scale is length / 142 rounded down, but at least 1: 141 / 142 would give 0, and the
    // knob's position is the reported time divided by the scale. 284 is the first length that
    // gives 2.
    for (const Case& c : {Case{0, 1}, Case{100, 1}, Case{141, 1}, Case{142, 1}, Case{284, 2}, Case{142000, 1000}}) {
        m_media.defaultLength = c.length;
        CPlayerDlg dlg;
        WriteFile("default.alb", "x.wav\n");
        ASSERT_TRUE(dlg.Create());
        EXPECT_TRUE(ScaleIs(dlg, c.scale)) << c.length;
        dlg.EndDialog(IDCANCEL);
    }
}

TEST_F(Transport, OptionsToggleAndAreStoredOnlyAtClose) {
    Start(1);
    for (int id : {IDC_CONTINUOUS, IDC_LOOP, IDC_RANDOM}) {
        // Kept as a number so that 1 - before is the opposite state. The second press puts each
        // option back, so the loop leaves all three as it found them.
        const int before = m_dlg.Button(id).IsLit();
        Command(id);
        EXPECT_EQ(m_dlg.Button(id).IsLit(), 1 - before);
        Command(id);
        EXPECT_EQ(m_dlg.Button(id).IsLit(), before);
    }
    // Loop was off at the start, so this one press turns it on and Close has a 1 to store.
    Command(IDC_LOOP);
    EXPECT_FALSE(Stored("OptionLoop").isValid());
    Command(IDC_CLOSE);
    EXPECT_EQ(Stored("OptionLoop").toInt(), 1);
}

TEST_F(Transport, ShadeRollsTheWindowUpToTheStripAndDownAgainInPlace) {
    Start(1);
    const QPoint at = m_dlg.Widget()->pos();
    Command(IDC_SHADE);
    EXPECT_EQ(m_dlg.Widget()->size(), QSize(kWindowWidth, 22));
    Command(IDC_SHADE);
    EXPECT_EQ(m_dlg.Widget()->size(), QSize(kWindowWidth, kWindowHeight));
    EXPECT_EQ(m_dlg.Widget()->pos(), at);
}

TEST_F(Transport, TitleSourcesAndLampsFollowTheTrack) {
    const std::string tagged = m_dir.Write("tagged.wav", CommonWave(Audio(8), InfoList({{"INAM", InfoText("Tag")}})));
    const std::string exact = m_dir.Write("exact.wav", CommonWave(Audio(8)));
    const std::string cased = m_dir.Write("cased.wav", CommonWave(Audio(8)));
    const std::string dotted = (m_dir.Path() / "v1.2" / "noext").string();
    const std::string mpeg = (m_dir.Path() / "clip.MPEG").string();
    const std::string mp4 = (m_dir.Path() / "film.mp4").string();
    const std::string song = (m_dir.Path() / "song.mp4").string();
    // Set before the dialog is created, as the kind of a track is settled when it opens. Of the
    // two .mp4 files only this one is a video to the engine.
    m_media.videos = {mp4};
    WriteFile("default.alb", tagged + "\n" + exact + "\n" + cased + "\n" + dotted + "\n" + mpeg + "\n" + mp4 + "\n" + song + "\n");
    // The dictionary holds pairs of lines, file name then title. The tag beats an entry for the
    // same file, and a title identical to the file name does not count as coming from the
    // dictionary, while one that differs only in case does.
    WriteFile("default.dic", "tagged.wav\nNot this\nexact.wav\nexact.wav\ncased.wav\nCased.wav\n");
    ASSERT_TRUE(m_dlg.Create());
    struct Expect {
        int fromDictionary, fromTag, video;
    };
    // One row per track in album order. A dot in a folder name is not taken for an extension,
    // .MPEG makes a video by its name in either case, and .mp4 depends on what the engine finds.
    const Expect expected[] = {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}};
    for (int i = 0; i < 7; ++i) {
        // The first track is already open after creation, so Next is sent only from the second
        // round on.
        if (i > 0) Command(IDC_NEXT);
        const LampStates lamps = LampsShown(m_dlg);
        EXPECT_EQ(lamps.dictionary, expected[i].fromDictionary == 1) << i;
        EXPECT_EQ(lamps.tag, expected[i].fromTag == 1) << i;
        EXPECT_EQ(lamps.video, expected[i].video == 1) << i;
        EXPECT_EQ(lamps.audio, expected[i].video == 0) << i;
        EXPECT_EQ(m_dlg.MediaWindow().IsWindowVisible(), expected[i].video) << "the media window shows for video only";
    }
    EXPECT_EQ(Titles(m_dlg)[0], "Tag");
}

TEST_F(Transport, AnEmptyAlbumLoadsNothingAndLightsTheAudioLamp) {
    Start(0);
    EXPECT_FALSE(m_dlg.LoadCurrentTrack());
    for (int id : {IDC_NEXT, IDC_PREVIOUS}) Command(id);
    // With no track loaded, a position report must not be taken for the end of one and open
    // something.
    Report(0);
    EXPECT_TRUE(m_media.Take().empty());
    m_dlg.ShowLamps();
    EXPECT_EQ(LampsShown(m_dlg), (LampStates{false, false, false, true}));
}
