// The track chooser: keeper of the titles and the current track, and its popup.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <functional>

#include "player/playlist/chooser_dlg.h"

namespace {

// Runs the popup modally and acts on it from inside its loop; returns DoModal's result.
int RunPopup(CChooserDlg& chooser, const std::function<void(QWidget*, QComboBox*)>& act) {
    // DoModal blocks, so the popup can only be reached from a timer that runs in its loop. Polling
    // is needed because the widget may not exist or be visible yet at the first ticks.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* popup = chooser.Widget();
        if (!popup || !popup->isVisible()) return;
        // Stopped before act runs, because act may wait in an event loop of its own, and another
        // tick would then start it a second time.
        poll.stop();
        act(popup, popup->findChild<QComboBox*>());
        // -2 differs from both IDOK and IDCANCEL, so a popup that failed to close by itself shows
        // up in the result.
        if (popup->isVisible()) chooser.EndDialog(-2);  // never leave a test hanging in the loop
    });
    poll.start(5);
    return chooser.DoModal();
}

}  // namespace

TEST(Chooser, KeepsTitlesAndTheCurrentIndex) {
    CChooserDlg chooser;
    EXPECT_EQ(chooser.GetCurrent(), 0);
    EXPECT_EQ(chooser.GetCurrentTitle(), "");
    // An index is accepted without any titles to match it. It is kept as given and simply has no
    // title yet.
    chooser.SetCurrent(5);
    EXPECT_EQ(chooser.GetCurrentTitle(), "") << "no titles: empty, whatever the index";
    chooser.AddTitle("One");
    chooser.AddTitle("Two");
    chooser.SetCurrent(1);
    EXPECT_EQ(chooser.GetTitleCount(), 2);
    EXPECT_EQ(chooser.GetCurrentTitle(), "Two");
    chooser.ClearTitles();
    EXPECT_EQ(chooser.GetTitleCount(), 0);
    EXPECT_EQ(chooser.GetCurrent(), 1) << "clearing keeps the index";
}

TEST(Chooser, ThePopupListsTheTitlesAndChoosingOneClosesIt) {
    CChooserDlg chooser;
    // Two titles are equal, so a choice that was looked up by its text would end at 0 instead of
    // 2.
    for (const char* title : {"Same", "Other", "Same"}) chooser.AddTitle(title);
    chooser.SetCurrent(1);
    QStringList shown;
    int selectedAtOpen = -1;
    const int result = RunPopup(chooser, [&](QWidget*, QComboBox* combo) {
        ASSERT_TRUE(combo);
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        selectedAtOpen = combo->currentIndex();
        combo->setCurrentIndex(2);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand to stand for the click.
        emit combo->activated(2);
    });
    EXPECT_EQ(shown, QStringList({"Same", "Other", "Same"})) << "album order, duplicates kept";
    EXPECT_EQ(selectedAtOpen, 1);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chooser.GetCurrent(), 2) << "the second of two equal titles";
}

TEST(Chooser, EscapeAndChoosingTheCurrentOneChangeNothing) {
    CChooserDlg chooser;
    chooser.SetCurrent(0);
    int items = -1;
    int result = RunPopup(chooser, [&](QWidget* popup, QComboBox* combo) {
        items = combo->count();
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    // An album without titles still opens the popup, with an empty list that Escape can close.
    EXPECT_EQ(items, 0);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(chooser.GetCurrent(), 0);

    chooser.AddTitle("A");
    chooser.AddTitle("B");
    chooser.SetCurrent(1);
    // The current row is already 1, so no index change is signalled. Only activated tells the
    // popup that a choice was made, and it must close all the same.
    result = RunPopup(chooser, [](QWidget*, QComboBox* combo) { emit combo->activated(1); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chooser.GetCurrent(), 1);
}

TEST(Chooser, AnIndexOutsideTheListSelectsNothing) {
    CChooserDlg chooser;
    chooser.AddTitle("Only");
    chooser.SetCurrent(7);
    int selected = 0;
    RunPopup(chooser, [&](QWidget* popup, QComboBox* combo) {
        selected = combo->currentIndex();
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    // In a combo box -1 means no selection. The out-of-range index must not be pulled to the
    // nearest row, and Escape leaves the stored 7 alone.
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(chooser.GetCurrent(), 7);
}

TEST(Chooser, TheDroppedListKeepsToTheTemplatesHeightBelowTheBox) {
    CChooserDlg chooser;
    // Many more rows than fit, with the current one in the middle, where a list placed around its
    // current row would cover the box and spread both ways.
    for (int i = 0; i < 200; ++i) chooser.AddTitle("Track " + std::to_string(i));
    chooser.SetCurrent(100);
    QRect list, box;
    int limit = 0, rows = 0;
    RunPopup(chooser, [&](QWidget* popup, QComboBox* combo) {
        combo->showPopup();
        QWidget* dropped = combo->view()->window();
        // The list drops in a window of its own, so its geometry is in screen coordinates. The box
        // is mapped to the screen below so that the two can be compared.
        ASSERT_NE(dropped, popup);
        list = dropped->geometry();
        box = QRect(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        // 143 dialog units in all, eight to the dialog font's height, the closed box included.
        limit = QFontMetrics(popup->font()).height() * 143 / 8 - combo->height();
        // sizeHintForRow gives -1 when there is no row, and the lower bound of 1 keeps the
        // division valid.
        rows = combo->view()->height() / std::max(1, combo->view()->sizeHintForRow(0));
        combo->hidePopup();
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    // With a font 16 pixels high the whole would be 16 * 143 / 8 = 286 pixels. A closed box of 24
    // leaves 262 for the list, with 2 pixels of tolerance.
    EXPECT_LE(list.height(), limit + 2) << "not the screen's height around the current row";
    EXPECT_GE(rows, 5) << "yet rows enough to choose from";
    EXPECT_GE(list.top(), box.bottom()) << "dropped below the box";
    EXPECT_EQ(chooser.GetCurrent(), 100);
}

TEST(Chooser, TheSecondClickOfADoubleClickOnARowIsNotAClickOnTheWindowBelow) {
    CChooserDlg chooser;
    for (const char* title : {"A", "B", "C", "D"}) chooser.AddTitle(title);
    // A plain window of its own stands in for the player's face and counts the clicks that get
    // through to it.
    QPushButton face("Play");
    int played = 0;
    QObject::connect(&face, &QPushButton::clicked, [&] { ++played; });
    face.resize(600, 600);
    face.show();
    QPoint at;  // where the row was clicked, on the screen
    const int result = RunPopup(chooser, [&](QWidget*, QComboBox* combo) {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        // A click too soon after the list dropped is the click that dropped it.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        const QPoint row = view->visualRect(view->model()->index(2, 0)).center();
        // Kept in screen coordinates, because the popup that the row belongs to is gone when the
        // later clicks are made.
        at = view->viewport()->mapToGlobal(row);
        // The face is 600 pixels square, so moving it 300 back each way puts the clicked point
        // near its middle.
        face.move(at - QPoint(300, 300));  // the face lies beneath the list
        ASSERT_TRUE(view->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chooser.GetCurrent(), 2);
    // The rest of the double click, at once, on the face.
    QTest::mouseClick(&face, Qt::LeftButton, Qt::NoModifier, face.mapFromGlobal(at));
    EXPECT_EQ(played, 0) << "the click that closed the chooser pressed the button beneath";
    // A click of its own, later, is one.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    // Same spot as before, but past the double-click interval. This guards against swallowing
    // clicks for too long, which would leave the button dead.
    QTest::mouseClick(&face, Qt::LeftButton, Qt::NoModifier, face.mapFromGlobal(at));
    EXPECT_EQ(played, 1);
}
