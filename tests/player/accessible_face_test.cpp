// The face as assistive technology reads it (the tree Qt hands to the accessibility bus): each
// skin button a push button named by its action, checked where it shows a state, with a tooltip
// of its action and key; the text display a label of the title, the time display of the time.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QWidget>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/recording_media_engine.h"

using namespace testwav;

namespace {

// Qt keeps the interface it returns and frees it itself, so callers must not delete it.
QAccessibleInterface* Of(CWnd& control) { return QAccessible::queryAccessibleInterface(control.Widget()); }

// The child of the window's interface that has this name, as a screen reader finds it.
QAccessibleInterface* ChildNamed(CPlayerDlg& dlg, const QString& name) {
    // Looks only at direct children and takes the first with the name. A window without an
    // interface gives null, as does a name that is not found.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dlg.Widget());
    for (int i = 0; window && i < window->childCount(); ++i)
        if (QAccessibleInterface* child = window->child(i); child && child->text(QAccessible::Name) == name) return child;
    return nullptr;
}

// Starts each test with a created player whose default album holds two titled tracks, "Morning"
// and then "Evening".
class AccessibleFace : public PlayerWindow {
protected:
    void SetUp() override {
        // The base set-up comes first, and the album must be written before Create, since the
        // tests expect its first title on the display without opening a file.
        PlayerWindow::SetUp();
        std::string album;
        for (const char* title : {"Morning", "Evening"})
            album += m_dir.Write(std::string(title) + ".wav", CommonWave(Audio(8), InfoList({{"INAM", InfoText(title)}}))) + "\n";
        WriteFile("default.alb", album);
        ASSERT_TRUE(m_dlg.Create());
    }
    void TearDown() override {
        // The dialog is ended while the base fixture is still set up, the reverse of the order in
        // SetUp.
        m_dlg.EndDialog(IDCANCEL);
        PlayerWindow::TearDown();
    }
    // Members are built in order and destroyed in reverse, so the recording engine is there before
    // the dialog and outlives it.
    RecordingMedia m_media;
    CPlayerDlg m_dlg;
};

}  // namespace

TEST_F(AccessibleFace, EachButtonIsAPushButtonNamedByItsActionWithItsKeyInTheTooltip) {
    const struct {
        int id;
        const char* name;
        const char* tip;
        bool state;
    } buttons[] = {
        {IDC_PLAY, "Play", "Play (X)", true},
        {IDC_PAUSE, "Pause", "Pause (C)", true},
        {IDC_STOP, "Stop", "Stop (V)", true},
        {IDC_PREVIOUS, "Previous", "Previous (Z)", false},
        {IDC_NEXT, "Next", "Next (B)", false},
        {IDC_REWIND, "Rewind", "Rewind", true},
        {IDC_FASTFORWARD, "Fast-forward", "Fast-forward", true},
        {IDC_CONTINUOUS, "Continuous", "Continuous", true},
        {IDC_LOOP, "Loop", "Loop", true},
        {IDC_RANDOM, "Random", "Random", true},
        {IDC_PLAYLIST, "Playlist Editor", "Playlist Editor", false},
        {IDC_DICTIONARY, "Dictionary Editor", "Dictionary Editor", false},
        {IDC_ABOUT, "About", "About", false},
        {IDC_HELP, "Help", "Help", false},
        {IDC_SHADE, "Shade", "Shade", false},
        {IDC_CLOSE, "Close", "Close", false},
        {IDC_SQUARE, "Ondelle", "Ondelle", false},
    };
    // Ties the table to the skin: a button added to kSkinButtons fails here until it has a row.
    ASSERT_EQ(std::size(buttons), std::size(kSkinButtons));
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        QAccessibleInterface* button = ChildNamed(m_dlg, b.name);
        ASSERT_NE(button, nullptr) << "a child of the window with that name";
        // The lookup went by name alone. This shows that the name belongs to the widget of this
        // id, not to another button.
        EXPECT_EQ(button->object(), m_dlg.Button(b.id).Widget());
        EXPECT_EQ(button->role(), QAccessible::Button);
        // The last column says whether the button shows a state. Play can be checked, while Next
        // only acts and must not be offered as a toggle.
        EXPECT_EQ(button->state().checkable, b.state);
        EXPECT_EQ(m_dlg.Button(b.id).Widget()->toolTip().toStdString(), b.tip);
    }
}

TEST_F(AccessibleFace, TheTransportAndTheOptionsAreCheckedWhileLit) {
    const auto checked = [&] {
        // Ids are collected in the order of this list, not in the order they were lit, so the
        // expected rows below must keep that order too. Continuous comes before Loop even when
        // Loop was switched last.
        std::vector<int> ids;
        for (int id : {IDC_PLAY, IDC_PAUSE, IDC_STOP, IDC_REWIND, IDC_FASTFORWARD, IDC_CONTINUOUS, IDC_LOOP, IDC_RANDOM})
            if (Of(m_dlg.Button(id))->state().checked) ids.push_back(id);
        return ids;
    };
    using Ids = std::vector<int>;
    EXPECT_EQ(checked(), (Ids{IDC_STOP, IDC_CONTINUOUS})) << "as at start";
    // Each row starts from the state the row before it left, so rows cannot be moved or removed
    // alone. The second Pause undoes the first, and Stop clears Play and Fast-forward but leaves
    // Loop, which is an option and not part of the transport.
    const struct {
        int command;
        Ids checked;
    } steps[] = {
        {IDC_PLAY, {IDC_PLAY, IDC_CONTINUOUS}},
        {IDC_PAUSE, {IDC_PLAY, IDC_PAUSE, IDC_CONTINUOUS}},
        {IDC_PAUSE, {IDC_PLAY, IDC_CONTINUOUS}},
        {IDC_FASTFORWARD, {IDC_PLAY, IDC_FASTFORWARD, IDC_CONTINUOUS}},
        {IDC_LOOP, {IDC_PLAY, IDC_FASTFORWARD, IDC_CONTINUOUS, IDC_LOOP}},
        {IDC_CONTINUOUS, {IDC_PLAY, IDC_FASTFORWARD, IDC_LOOP}},
        {IDC_STOP, {IDC_STOP, IDC_LOOP}},
        {IDC_PAUSE, {IDC_STOP, IDC_LOOP}},  // ignored while stopped: nothing changes
    };
    int row = 0;
    for (const auto& step : steps) {
        m_dlg.SendMessageToWindow({MessageKind::Command, step.command, BN_CLICKED});
        EXPECT_EQ(checked(), step.checked) << "row " << row++;
    }
    // Pressed by a screen reader, a button runs its command, as a click does.
    QAccessibleInterface* play = Of(m_dlg.Button(IDC_PLAY));
    ASSERT_NE(play->actionInterface(), nullptr);
    EXPECT_TRUE(play->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The player is stopped at this point, so Play being lit afterwards can only come from this
    // press.
    play->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The control's own state and the one reported to assistive technology are checked separately,
    // as they could drift apart.
    EXPECT_TRUE(m_dlg.Button(IDC_PLAY).IsLit());
    EXPECT_TRUE(Of(m_dlg.Button(IDC_PLAY))->state().checked);
}

TEST_F(AccessibleFace, TheTextDisplayReadsAsTheTitleAndTheTimeDisplayAsTheTime) {
    // Both interfaces are fetched once and read again after each change, so the names must follow
    // the display without a new query.
    QAccessibleInterface* text = Of(m_dlg.Area(IDC_TEXT_DISPLAY));
    QAccessibleInterface* time = Of(m_dlg.Area(IDC_TIME_DISPLAY));
    EXPECT_EQ(text->role(), QAccessible::StaticText);
    EXPECT_EQ(time->role(), QAccessible::StaticText);
    EXPECT_EQ(text->text(QAccessible::Name), "Morning");
    // Next moves to the album's second track even while the player is stopped, and the name has to
    // change with it.
    m_dlg.SendMessageToWindow({MessageKind::Command, IDC_NEXT, BN_CLICKED});
    EXPECT_EQ(text->text(QAccessible::Name), "Evening");
    // The time as the digits show it, the minutes' tens place and all.
    for (const auto& [ms, shown] : {std::pair{0L, "00:00"}, std::pair{65000L, "01:05"}, std::pair{6125000L, "02:05"}}) {
        // Sends the position report directly, with milliseconds in lParam. 65000 is 65 seconds,
        // shown as 01:05. 6125000 is 102 minutes and 5 seconds, and since the digits have no
        // hundreds place it reads 02:05.
        Message report{MessageKind::MediaPosition};
        report.lParam = ms;
        m_dlg.SendMessageToWindow(report);
        EXPECT_EQ(time->text(QAccessible::Name), shown) << ms;
    }
}
