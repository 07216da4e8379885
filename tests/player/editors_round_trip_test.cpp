// The main window and its editors: command 103, files dropped on the player and command 102, each
// closed with OK or Cancel, and what the player reloads afterwards.
#include <gtest/gtest.h>

#include "modal_driver.h"
#include "player_fixture.h"
#include "recording_media_engine.h"
#include "res/resource_ids.h"

using namespace testwav;

namespace {

using Texts = std::vector<std::string>;

class EditorRoundTrip : public PlayerWindow {
protected:
    void Start(const Texts& names) {
        std::string album;
        for (const std::string& name : names) {
            m_tracks.push_back(m_dir.Write(name, CommonWave(Audio(8))));
            album += m_tracks.back() + "\n";
        }
        WriteFile("default.alb", album);
        ASSERT_TRUE(m_dlg.Create());
        m_dlg.m_chooserDlg.SetCurrent(1);
        m_media.Take();
    }
    void TearDown() override {
        m_dlg.EndDialog(IDCANCEL);
        PlayerWindow::TearDown();
    }
    // Runs the main window's handler and, inside the editor it opens, `act`, then `answer`.
    void InEditor(CDialog& editor, const std::function<void()>& open, const std::function<void()>& act, int answer) {
        testsupport::NextModal driver([&](QWidget*) {
            act();
            editor.SendMessageToWindow({MessageKind::Command, answer, BN_CLICKED});
        });
        open();
        EXPECT_TRUE(driver.Seen()) << "no editor opened";
    }
    void Command(int id) { m_dlg.SendMessageToWindow({MessageKind::Command, id, BN_CLICKED}); }
    Texts Listed() const {
        Texts items;
        for (int i = 0; i < m_dlg.m_playlistDlg.m_list.GetCount(); ++i) items.push_back(m_dlg.m_playlistDlg.m_list.GetText(i));
        return items;
    }

    RecordingMedia m_media;
    CPlayerDlg m_dlg;
    Texts m_tracks;
};

}  // namespace

TEST_F(EditorRoundTrip, ThePlaylistButtonReloadsOnlyAfterOkWithAChange) {
    Start({"b.wav", "c.wav"});
    const std::string added = m_dir.Write("a.wav", CommonWave(Audio(8)));
    CPlaylistDlg& editor = m_dlg.m_playlistDlg;

    // OK without a change: the current track and playback stay.
    InEditor(editor, [&] { Command(IDC_PLAYLIST); }, [] {}, IDOK);
    EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrent(), 1);
    EXPECT_TRUE(m_media.Take().empty());

    // Cancel after a change: the same, and the file keeps its content.
    const std::string before = ReadFile(m_dir.Path() / "default.alb");
    InEditor(editor, [&] { Command(IDC_PLAYLIST); }, [&] { editor.m_list.SetSel(0); editor.OnDelete(); }, IDCANCEL);
    EXPECT_EQ(ReadFile(m_dir.Path() / "default.alb"), before);
    EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrent(), 1);
    EXPECT_TRUE(m_media.Take().empty());

    // OK after a drop in the editor: new titles, and the first track of the new album loads.
    InEditor(editor, [&] { Command(IDC_PLAYLIST); }, [&] {
        DropFiles drop{{added}};
        editor.SendMessageToWindow({MessageKind::DropFiles, 0, 0, &drop});
    }, IDOK);
    EXPECT_EQ(m_dlg.m_playlistDlg.m_album, (Texts{added, m_tracks[0], m_tracks[1]}));
    EXPECT_EQ(m_dlg.m_chooserDlg.GetTitleCount(), 3);
    EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrent(), 0);
    EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrentTitle(), "a.wav");
    const Texts calls = m_media.Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "open " + added);
}

TEST_F(EditorRoundTrip, FilesDroppedOnThePlayerOpenTheEditorWithThemAndOnlyOkKeepsThem) {
    Start({"b.wav", "c.wav"});
    const std::string folder = (m_dir.Path() / "new").string();
    std::filesystem::create_directory(folder);
    const std::string inFolder = m_dir.Write("new/d.wav", CommonWave(Audio(8)));
    const std::string loose = m_dir.Write("a.wav", CommonWave(Audio(8)));
    CPlaylistDlg& editor = m_dlg.m_playlistDlg;

    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
        DropFiles drop{{folder, loose}};
        Texts shown;
        InEditor(editor, [&] { m_dlg.SendMessageToWindow({MessageKind::DropFiles, 0, 0, &drop}); },
                 [&] { shown = Listed(); }, answer);
        EXPECT_EQ(shown, (Texts{loose, m_tracks[0], m_tracks[1], inFolder})) << "the editor opened with the drop added";
        EXPECT_TRUE(drop.finished);
        if (answer == IDCANCEL) {
            EXPECT_EQ(m_dlg.m_playlistDlg.m_album, m_tracks) << "Cancel keeps the album";
            EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrent(), 1);
            EXPECT_TRUE(m_media.Take().empty());
        }
    }
    EXPECT_EQ(ReadFile(m_dir.Path() / "default.alb"), loose + "\r\n" + m_tracks[0] + "\r\n" + m_tracks[1] + "\r\n" + inFolder + "\r\n");
    EXPECT_EQ(m_dlg.m_chooserDlg.GetTitleCount(), 4);
    EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrent(), 0);
    const Texts calls = m_media.Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "open " + loose);

    // A drop that adds nothing still reloads after OK: this road asks no IsModified.
    DropFiles again{{loose}};
    m_dlg.m_chooserDlg.SetCurrent(2);
    InEditor(editor, [&] { m_dlg.SendMessageToWindow({MessageKind::DropFiles, 0, 0, &again}); }, [] {}, IDOK);
    EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrent(), 0);
}

TEST_F(EditorRoundTrip, TheDictionaryButtonRefreshesTheTitlesOnlyAfterOkWithAChange) {
    Start({"a.wav", "b.wav"});
    CDictionaryDlg& editor = m_dlg.m_dictionaryDlg;
    ASSERT_EQ(m_dlg.m_chooserDlg.m_titles, (Texts{"a.wav", "b.wav"}));
    // Names given by hand while the player runs: the editor starts from the file.
    WriteFile("default.dic", "b.wav\nBee\na.wav\nAy\n");

    // Sort alone, OK: stored, yet the titles stay as they were.
    InEditor(editor, [&] { Command(IDC_DICTIONARY); }, [&] { editor.SendMessageToWindow({MessageKind::Command, IDC_DICTIONARY_SORT, BN_CLICKED}); }, IDOK);
    EXPECT_EQ(ReadFile(m_dir.Path() / "default.dic"), "a.wav\r\nAy\r\nb.wav\r\nBee\r\n");
    EXPECT_EQ(m_dlg.m_chooserDlg.m_titles, (Texts{"a.wav", "b.wav"}));

    // A Delete, Cancel: nothing stored, the titles stay.
    InEditor(editor, [&] { Command(IDC_DICTIONARY); }, [&] {
        editor.m_fileList.SetCurSel(0);
        editor.DeleteEntry();
    }, IDCANCEL);
    EXPECT_EQ(ReadFile(m_dir.Path() / "default.dic"), "a.wav\r\nAy\r\nb.wav\r\nBee\r\n");
    EXPECT_EQ(m_dlg.m_chooserDlg.m_titles, (Texts{"a.wav", "b.wav"}));

    // A Delete, OK: the titles follow the dictionary; the current track stays.
    InEditor(editor, [&] { Command(IDC_DICTIONARY); }, [&] {
        editor.m_fileList.SetCurSel(0);
        editor.DeleteEntry();
    }, IDOK);
    EXPECT_EQ(m_dlg.m_chooserDlg.m_titles, (Texts{"a.wav", "Bee"}));
    EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrent(), 1);
    EXPECT_TRUE(m_media.Take().empty()) << "playback is not touched";
}
