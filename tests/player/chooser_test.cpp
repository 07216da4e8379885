// The track chooser: keeper of the titles and the current track, and its popup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "playlist/chooser_dlg.h"

namespace {

// Runs the popup modally and acts on it from inside its loop; returns DoModal's result.
int RunPopup(CChooserDlg& chooser, const std::function<void(QWidget*, QComboBox*)>& act) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* popup = chooser.Widget();
        if (!popup || !popup->isVisible()) return;
        poll.stop();
        act(popup, popup->findChild<QComboBox*>());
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
    for (const char* title : {"Same", "Other", "Same"}) chooser.AddTitle(title);
    chooser.SetCurrent(1);
    QStringList shown;
    int selectedAtOpen = -1;
    const int result = RunPopup(chooser, [&](QWidget*, QComboBox* combo) {
        ASSERT_TRUE(combo);
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        selectedAtOpen = combo->currentIndex();
        combo->setCurrentIndex(2);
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
    EXPECT_EQ(items, 0);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(chooser.GetCurrent(), 0);

    chooser.AddTitle("A");
    chooser.AddTitle("B");
    chooser.SetCurrent(1);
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
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(chooser.GetCurrent(), 7);
}
