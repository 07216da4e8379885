// The main window and its editors: command 103, files dropped on the player and command 102, each
// closed with OK or Cancel, and what the player reloads afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/modal_driver.h"
#include "tests/support/recording_media_engine.h"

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
        Choose(m_dlg, 1);
        ASSERT_EQ(Shown(m_dlg), names[1]);
        m_media.Take();
    }
    void TearDown() override {
        m_dlg.EndDialog(IDCANCEL);
        PlayerWindow::TearDown();
    }
    // Runs the main window's handler and, inside the editor it opens, `act`, then clicks the
    // button named `answer`.
    void InEditor(const std::function<void()>& open, const std::function<void(QWidget*)>& act, const char* answer) {
        testsupport::NextModal driver([&](QWidget* editor) {
            act(editor);
            QPushButton* button = ButtonNamed(editor, answer);
            ASSERT_TRUE(button) << answer;
            button->click();
        });
        open();
        EXPECT_TRUE(driver.Seen()) << "no editor opened";
    }
    void Command(int id) { m_dlg.SendMessageToWindow({MessageKind::Command, id, BN_CLICKED}); }
    static QPushButton* ButtonNamed(QWidget* editor, const QString& text) {
        for (QPushButton* button : editor->findChildren<QPushButton*>())
            if (button->text() == text) return button;
        return nullptr;
    }
    // The editor's first list: the album, or the dictionary's file names.
    static QListWidget* FirstList(QWidget* editor) { return editor->findChild<QListWidget*>(); }
    static Texts Listed(QWidget* editor) {
        Texts items;
        if (QListWidget* list = FirstList(editor))
            for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    // Files dropped from the shell on the editor's window; the drop is posted, as the shell's is.
    static void DropOn(QWidget* editor, const Texts& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &drop);
        QApplication::processEvents();
    }
    // Selects the first row and presses Delete.
    static void DeleteFirst(QWidget* editor) {
        QListWidget* list = FirstList(editor);
        ASSERT_TRUE(list && list->count() > 0);
        list->setCurrentRow(0);
        list->item(0)->setSelected(true);
        ButtonNamed(editor, "Delete")->click();
    }

    RecordingMedia m_media;
    CPlayerDlg m_dlg;
    Texts m_tracks;
};

}  // namespace

TEST_F(EditorRoundTrip, ThePlaylistButtonReloadsOnlyAfterOkWithAChange) {
    Start({"b.wav", "c.wav"});
    const std::string added = m_dir.Write("a.wav", CommonWave(Audio(8)));
    // OK without a change: the current track and playback stay.
    InEditor([&] { Command(IDC_PLAYLIST); }, [](QWidget*) {}, "OK");
    EXPECT_EQ(Shown(m_dlg), "c.wav");
    EXPECT_TRUE(m_media.Take().empty());

    // Cancel after a change: the same, and the file keeps its content.
    const std::string before = ReadFile(m_dir.Path() / "default.alb");
    Texts afterDelete;
    InEditor([&] { Command(IDC_PLAYLIST); }, [&](QWidget* editor) {
        DeleteFirst(editor);
        afterDelete = Listed(editor);
    }, "Cancel");
    EXPECT_EQ(afterDelete, Texts{m_tracks[1]}) << "the change that Cancel drops";
    EXPECT_EQ(ReadFile(m_dir.Path() / "default.alb"), before);
    EXPECT_EQ(Shown(m_dlg), "c.wav");
    EXPECT_TRUE(m_media.Take().empty());

    // OK after a drop in the editor: new titles, and the first track of the new album loads.
    InEditor([&] { Command(IDC_PLAYLIST); }, [&](QWidget* editor) { DropOn(editor, {added}); }, "OK");
    const Texts calls = m_media.Take();
    EXPECT_EQ(AlbumListed(m_dlg), (Texts{added, m_tracks[0], m_tracks[1]}));
    EXPECT_EQ(Titles(m_dlg), (Texts{"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(Shown(m_dlg), "a.wav");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "open " + added);
}

TEST_F(EditorRoundTrip, FilesDroppedOnThePlayerOpenTheEditorWithThemAndOnlyOkKeepsThem) {
    Start({"b.wav", "c.wav"});
    const std::string folder = (m_dir.Path() / "new").string();
    std::filesystem::create_directory(folder);
    const std::string inFolder = m_dir.Write("new/d.wav", CommonWave(Audio(8)));
    const std::string loose = m_dir.Write("a.wav", CommonWave(Audio(8)));

    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
        DropFiles drop{{folder, loose}};
        Texts shown;
        InEditor([&] { m_dlg.SendMessageToWindow({MessageKind::DropFiles, 0, 0, &drop}); },
                 [&](QWidget* editor) { shown = Listed(editor); }, answer == IDOK ? "OK" : "Cancel");
        EXPECT_EQ(shown, (Texts{loose, m_tracks[0], m_tracks[1], inFolder})) << "the editor opened with the drop added";
        EXPECT_TRUE(drop.finished);
        if (answer == IDCANCEL) {
            EXPECT_TRUE(m_media.Take().empty());
            EXPECT_EQ(AlbumListed(m_dlg), m_tracks) << "Cancel keeps the album";
            EXPECT_EQ(Shown(m_dlg), "c.wav");
        }
    }
    EXPECT_EQ(ReadFile(m_dir.Path() / "default.alb"), loose + "\r\n" + m_tracks[0] + "\r\n" + m_tracks[1] + "\r\n" + inFolder + "\r\n");
    const Texts calls = m_media.Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "open " + loose);
    EXPECT_EQ(Titles(m_dlg), (Texts{"a.wav", "b.wav", "c.wav", "d.wav"}));
    EXPECT_EQ(Shown(m_dlg), "a.wav");

    // A drop that adds nothing still reloads after OK: this road asks no IsModified.
    DropFiles again{{loose}};
    Choose(m_dlg, 2);
    ASSERT_EQ(Shown(m_dlg), "c.wav");
    m_media.Take();
    InEditor([&] { m_dlg.SendMessageToWindow({MessageKind::DropFiles, 0, 0, &again}); }, [](QWidget*) {}, "OK");
    EXPECT_EQ(Shown(m_dlg), "a.wav");
    EXPECT_EQ(m_media.Take().front(), "open " + loose);
}

TEST_F(EditorRoundTrip, TheDictionaryButtonRefreshesTheTitlesOnlyAfterOkWithAChange) {
    Start({"a.wav", "b.wav"});
    ASSERT_EQ(Titles(m_dlg), (Texts{"a.wav", "b.wav"}));
    // Names given by hand while the player runs: the editor starts from the file.
    WriteFile("default.dic", "b.wav\nBee\na.wav\nAy\n");

    // Sort alone, OK: stored, yet the titles stay as they were.
    InEditor([&] { Command(IDC_DICTIONARY); }, [&](QWidget* editor) { ButtonNamed(editor, "Sort")->click(); }, "OK");
    EXPECT_EQ(ReadFile(m_dir.Path() / "default.dic"), "a.wav\r\nAy\r\nb.wav\r\nBee\r\n");
    EXPECT_EQ(Titles(m_dlg), (Texts{"a.wav", "b.wav"}));

    // A Delete, Cancel: nothing stored, the titles stay.
    InEditor([&] { Command(IDC_DICTIONARY); }, [&](QWidget* editor) { DeleteFirst(editor); }, "Cancel");
    EXPECT_EQ(ReadFile(m_dir.Path() / "default.dic"), "a.wav\r\nAy\r\nb.wav\r\nBee\r\n");
    EXPECT_EQ(Titles(m_dlg), (Texts{"a.wav", "b.wav"}));

    // A Delete, OK: the titles follow the dictionary; the current track stays.
    InEditor([&] { Command(IDC_DICTIONARY); }, [&](QWidget* editor) { DeleteFirst(editor); }, "OK");
    EXPECT_TRUE(m_media.Take().empty()) << "playback is not touched";
    EXPECT_EQ(Titles(m_dlg), (Texts{"a.wav", "Bee"}));
    EXPECT_EQ(Shown(m_dlg), "Bee") << "the current track stays, under its new name";
}
