// The working folder that `make run` prepares: the player finds an album of the demo tracks the
// build made, each title from its own source, and every track plays.
#include <gtest/gtest.h>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/process.h"

TEST_F(PlayerWindow, TheDemoFolderHoldsPlayableTracksTitledByTagDictionaryAndName) {
    const std::string folder = (m_dir.Path() / "run player").string();
    testsupport::Require(testsupport::Run({RUN_FOLDER_SCRIPT, ONDELLE_BUILD_DIR, folder}), "run-folder.sh");
    std::filesystem::current_path(folder);
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{}) << "both data files are there";
    struct Track {
        std::string title;
        int tag, dictionary, video;
        int lengthMs;
    };
    const Track tracks[] = {
        {"A clear tone", 1, 0, 0, 4000},
        {"bouncing square.avi", 0, 0, 1, 4000},
        {"A major chord", 1, 0, 0, 5000},
        {"A low hum, named in the dictionary", 0, 1, 0, 4000},
    };
    ASSERT_EQ(Titles(dlg).size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Track& t = tracks[i];
        if (i > 0) Press(dlg, IDC_NEXT);
        ASSERT_TRUE(WaitForOpen(dlg));
        EXPECT_EQ(Shown(dlg), t.title);
        const LampStates lamps = LampsShown(dlg);
        EXPECT_EQ(lamps.tag, t.tag == 1) << t.title;
        EXPECT_EQ(lamps.dictionary, t.dictionary == 1) << t.title;
        EXPECT_EQ(lamps.video, t.video == 1) << t.title;
        EXPECT_EQ(lamps.audio, t.video == 0) << t.title;
        EXPECT_EQ(dlg.MediaWindow().GetLength(), t.lengthMs) << t.title << " opened in the media window";
    }
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{}) << "every track opened";

    // A second `make run` leaves the album the user made alone.
    testwav::WriteFile(std::filesystem::path(folder) / "default.alb", "/mine.wav\n");
    testsupport::Require(testsupport::Run({RUN_FOLDER_SCRIPT, ONDELLE_BUILD_DIR, folder}), "run-folder.sh");
    EXPECT_EQ(testwav::ReadFile(std::filesystem::path(folder) / "default.alb"), "/mine.wav\n");
    dlg.EndDialog(IDCANCEL);
}
