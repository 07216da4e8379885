// The working folder that `make run` prepares: the player finds an album of the demo tracks the
// build made, each title from its own source, and every track plays.
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "process.h"
#include "res/resource_ids.h"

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
    ASSERT_EQ(dlg.m_chooserDlg.GetTitleCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const Track& t = tracks[i];
        dlg.m_chooserDlg.SetCurrent(i);
        ASSERT_TRUE(dlg.LoadCurrentTrack());
        ASSERT_TRUE(WaitForOpen(dlg));
        EXPECT_EQ(dlg.m_chooserDlg.GetCurrentTitle(), t.title);
        EXPECT_EQ(dlg.m_titleFromTag, t.tag) << t.title;
        EXPECT_EQ(dlg.m_titleFromDictionary, t.dictionary) << t.title;
        EXPECT_EQ(dlg.m_isVideo, t.video) << t.title;
        EXPECT_EQ(dlg.m_lengthMs, t.lengthMs) << t.title << " opened in the media window";
    }
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{}) << "every track opened";

    // A second `make run` leaves the album the user made alone.
    testwav::WriteFile(std::filesystem::path(folder) / "default.alb", "/mine.wav\n");
    testsupport::Require(testsupport::Run({RUN_FOLDER_SCRIPT, ONDELLE_BUILD_DIR, folder}), "run-folder.sh");
    EXPECT_EQ(testwav::ReadFile(std::filesystem::path(folder) / "default.alb"), "/mine.wav\n");
    dlg.EndDialog(IDCANCEL);
}
