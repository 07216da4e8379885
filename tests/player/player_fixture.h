#pragma once
// The player's tests run in a folder of their own, with an empty profile, answering message boxes,
// and see the window as its user does: the face as drawn, the chooser and editors it opens.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCursor>
#include <QListWidget>
#include <QSettings>
#include <QTest>
#include <QVariant>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "player/skin/skin_layout.h"
#include "player/window/player_dlg.h"
#include "skin_pixels.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/wav_builder.h"

class PlayerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.Path());
        Profile().clear();
    }
    void TearDown() override {
        Profile().clear();
        std::filesystem::current_path(m_previous);
    }
    static QSettings& Profile() {
        static QSettings settings("Hollowmere", "Ondelle");
        settings.sync();
        return settings;
    }
    static void Store(const char* key, int value) {
        Profile().setValue(QString("Settings/") + key, value);
        Profile().sync();
    }
    static QVariant Stored(const char* key) {
        QSettings fresh("Hollowmere", "Ondelle");
        return fresh.value(QString("Settings/") + key);
    }
    // Runs the event loop until the media window's last open has finished.
    static bool WaitForOpen(CPlayerDlg& dlg, int ms = 6000) {
        return QTest::qWaitFor([&] { return !dlg.MediaWindow().IsOpening(); }, ms);
    }
    static std::vector<int> LitButtons(CPlayerDlg& dlg) {
        std::vector<int> lit;
        for (const SkinButtonLayout& button : kSkinButtons)
            if (dlg.Button(button.id).IsLit()) lit.push_back(button.id);
        std::sort(lit.begin(), lit.end());
        return lit;
    }
    static void Press(CPlayerDlg& dlg, int id) { dlg.SendMessageToWindow({MessageKind::Command, id, BN_CLICKED}); }

    // What the face shows: the text display, the time, the lamps and the knob.
    static std::string Shown(CPlayerDlg& dlg) { return dlg.Area(IDC_TEXT_DISPLAY).GetWindowText(); }
    static std::string TimeShown(CPlayerDlg& dlg) { return dlg.Area(IDC_TIME_DISPLAY).GetWindowText(); }
    static LampStates LampsShown(CPlayerDlg& dlg) {
        CStatic& lcd = dlg.Area(IDC_TIME_DISPLAY);
        const auto lit = [&](const LampLayout& lamp) { return bool(ShowsBitmap(lcd, lamp.x, kLampsY, lamp.lit)); };
        return {lit(kDictionaryLamp), lit(kTagLamp), lit(kVideoLamp), lit(kAudioLamp)};
    }
    // The offset the knob is drawn at, its columns past the bar's end cut off.
    static std::optional<int> KnobShownAt(CPlayerDlg& dlg) {
        CStatic& bar = dlg.Area(IDC_POSITION_BAR);
        for (int offset = 0; offset + kKnobLeft < kPositionArea.Width(); ++offset)
            if (ShowsBitmap(bar, offset + kKnobLeft, 0, IDB_KNOB, 0,
                            std::min(kKnobWidth, kPositionArea.Width() - offset - kKnobLeft)))
                return offset;
        return std::nullopt;
    }
    // The media window's position report, as it posts it to its owner.
    static void Report(CPlayerDlg& dlg, long ms) {
        Message report{MessageKind::MediaPosition};
        report.lParam = LPARAM(ms);
        dlg.SendMessageToWindow(report);
    }

    // The knob's scale, milliseconds a pixel, as two reports short of the track's length place it.
    static ::testing::AssertionResult ScaleIs(CPlayerDlg& dlg, int msPerPixel) {
        Report(dlg, 10L * msPerPixel);
        const std::optional<int> at = KnobShownAt(dlg);
        Report(dlg, 10L * msPerPixel - 1);
        const std::optional<int> before = KnobShownAt(dlg);
        if (at == 10 && before == 9) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at " << 10 * msPerPixel << " ms the knob stands at " << at.value_or(-1)
                                             << ", a millisecond earlier at " << before.value_or(-1);
    }
    // The options, pressed until their lamps say so.
    static void SetOptions(CPlayerDlg& dlg, int continuous, int loop, int random) {
        for (const auto& [id, lit] : {std::pair{IDC_CONTINUOUS, continuous}, std::pair{IDC_LOOP, loop}, std::pair{IDC_RANDOM, random}})
            if (dlg.Button(id).IsLit() != lit) Press(dlg, id);
    }

    // The pointer on the face, in client pixels, as the window's messages bring it.
    static void PointerMessage(CPlayerDlg& dlg, MessageKind kind, CPoint at, UINT flags) {
        Message pointer{kind};
        pointer.point = at;
        pointer.flags = flags;
        dlg.SendMessageToWindow(pointer);
    }
    // The user drags the window by its LCD panel until its outer corner is at `to`.
    static void DragWindowTo(CPlayerDlg& dlg, QPoint to) {
        CRect window;
        dlg.GetWindowRect(&window);
        const CPoint grab{40, 70};
        const QPoint held = QPoint(grab.x, grab.y) + QPoint(1, 1);  // inside the border
        QCursor::setPos(QPoint(window.left, window.top) + held);
        PointerMessage(dlg, MessageKind::LButtonDown, grab, MK_LBUTTON);
        QCursor::setPos(to + held);
        PointerMessage(dlg, MessageKind::MouseMove, grab, MK_LBUTTON);
        PointerMessage(dlg, MessageKind::LButtonUp, grab, 0);
    }
    // A click on the text display, running `act` on the chooser it opens.
    static void ClickTheTitle(CPlayerDlg& dlg, std::function<void(QComboBox*)> act) {
        testsupport::NextModal chooser([&](QWidget* popup) { act(popup->findChild<QComboBox*>()); });
        const CPoint at{kTextArea.left + 10, kTextArea.top + 5};
        PointerMessage(dlg, MessageKind::LButtonDown, at, MK_LBUTTON);
        PointerMessage(dlg, MessageKind::LButtonUp, at, 0);
        EXPECT_TRUE(chooser.Seen()) << "the chooser opened";
    }
    // The chooser's list, and the title it has selected, as a click on the text display shows them.
    struct ChooserList {
        std::vector<std::string> titles;
        int current = -1;
    };
    static ChooserList Chooser(CPlayerDlg& dlg) {
        ChooserList shown;
        ClickTheTitle(dlg, [&](QComboBox* combo) {
            if (!combo) return;
            for (int i = 0; i < combo->count(); ++i) shown.titles.push_back(combo->itemText(i).toStdString());
            shown.current = combo->currentIndex();
        });
        return shown;
    }
    static std::vector<std::string> Titles(CPlayerDlg& dlg) { return Chooser(dlg).titles; }
    // The user picks a track in the chooser.
    static void Choose(CPlayerDlg& dlg, int index) {
        ClickTheTitle(dlg, [&](QComboBox* combo) {
            if (!combo) return;
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        });
    }
    // The album as the playlist editor lists it (sorted), closed with Cancel.
    static std::vector<std::string> AlbumListed(CPlayerDlg& dlg) {
        std::vector<std::string> listed;
        testsupport::NextModal editor([&](QWidget* window) {
            if (auto* list = window->findChild<QListWidget*>())
                for (int i = 0; i < list->count(); ++i) listed.push_back(list->item(i)->text().toStdString());
        });
        Press(dlg, IDC_PLAYLIST);
        EXPECT_TRUE(editor.Seen()) << "the playlist editor opened";
        return listed;
    }

    testwav::TempDir m_dir;
    std::filesystem::path m_previous;
    MessageBoxRecorder m_boxes;
};

