// The Mapping Dictionary Editor: two lists in step, drops, edits, Delete, Sort, OK and Cancel.
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <random>

#include "editor_fixture.h"
#include "player/dictionary/dictionary_dlg.h"
#include "player/dictionary/entry_order.h"
#include "player/res/resource_ids.h"
#include "tests/support/modal_driver.h"
#include "text/ascii_case.h"

namespace {

using Texts = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class DictionaryEditor : public EditorTest {
protected:
    // Each pair becomes two lines: {"a.wav", "A"} is written as "a.wav\r\nA\r\n". ASSERT_TRUE
    // returns from the function it stands in, so Open has to stay void.
    void Open(const Pairs& pairs) {
        std::string file;
        for (const auto& [fileName, friendly] : pairs) file += fileName + "\r\n" + friendly + "\r\n";
        Write("default.dic", file);
        ASSERT_TRUE(m_dlg.Create());
        // Pending events are worked off first, so that clicks find the rows laid out.
        QApplication::processEvents();
    }
    void TearDown() override {
        // Also runs after tests whose dialog a button has already ended.
        m_dlg.EndDialog(IDCANCEL);
        EditorTest::TearDown();
    }
    Pairs Rows() const {
        Pairs rows;
        // EXPECT and not ASSERT, which can't be used in a function that returns a value. The rows
        // are then counted by the file name list.
        EXPECT_EQ(m_dlg.m_fileList.GetCount(), m_dlg.m_friendlyList.GetCount()) << "the lists fell out of step";
        for (int i = 0; i < m_dlg.m_fileList.GetCount(); ++i)
            rows.emplace_back(m_dlg.m_fileList.GetText(i), m_dlg.m_friendlyList.GetText(i));
        return rows;
    }
    // File name list first, friendly name list second; LB_ERR stands for no selection.
    std::pair<int, int> Selected() const { return {m_dlg.m_fileList.GetCurSel(), m_dlg.m_friendlyList.GetCurSel()}; }
    void ClickRow(const CListBox& list, int row, bool twice = false) {
        QListWidget* widget = Widget(list);
        // A row out of view has its rectangle outside the viewport, and a click there would miss:
        // row 250 of 300 must be scrolled in before its centre is taken.
        widget->scrollToItem(widget->item(row));
        const QPoint at = widget->visualItemRect(widget->item(row)).center();
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // The single click has already selected the row when the double click arrives.
        if (twice) QTest::mouseDClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Counting from 100 keeps the numbers at three digits up to 900 entries, so the order of the
    // names is that of the rows: row 5 is f105.wav with Name 5.
    static Pairs Numbered(int count) {
        Pairs pairs;
        for (int i = 0; i < count; ++i) pairs.emplace_back("f" + std::to_string(100 + i) + ".wav", "Name " + std::to_string(i));
        return pairs;
    }
    CDictionaryDlg m_dlg;
};

// The Sort of the dictionary as its bubble sort does it, for comparing orders.
void BubbleSort(Texts& fileNames, Texts& friendly) {
    // Needs at least one name, as size() - 1 is unsigned. After a pass the greatest of the names
    // left stands at last, so the next pass can stop one place sooner.
    for (size_t last = fileNames.size() - 1; last > 0; --last) {
        bool swapped = false;
        for (size_t i = 0; i < last; ++i) {
            // Strictly greater: names that compare equal are not swapped and keep their order,
            // which makes this sort stable.
            if (CompareIgnoringCase(fileNames[i], fileNames[i + 1]) > 0) {
                std::swap(fileNames[i], fileNames[i + 1]);
                std::swap(friendly[i], friendly[i + 1]);
                swapped = true;
            }
        }
        // A pass without a swap means that the names are in order.
        if (!swapped) break;
    }
}

}  // namespace

TEST_F(DictionaryEditor, CancelLeavesTheFileAsItWasAndOkRewritesItsPairs) {
    // Mixes LF and CRLF line ends and holds a comment and a blank line, neither of which may show
    // up as an entry or shift the pairing of the lines after it.
    const std::string file = "; names\nintro.wav\nOpening theme\n\ntake 3.wav\r\nThird take, slow\n";
    Write("default.dic", file);
    ASSERT_TRUE(m_dlg.Create());
    EXPECT_EQ(Rows(), (Pairs{{"intro.wav", "Opening theme"}, {"take 3.wav", "Third take, slow"}}));
    EXPECT_EQ(Selected(), std::make_pair(LB_ERR, LB_ERR)) << "nothing selected at opening";
    Click(m_dlg, IDCANCEL);
    EXPECT_EQ(m_dlg.Result(), IDCANCEL);
    // Byte for byte, mixed line ends included.
    EXPECT_EQ(Read("default.dic"), file);

    ASSERT_TRUE(m_dlg.Create());
    Click(m_dlg, IDOK);
    EXPECT_EQ(m_dlg.Result(), IDOK);
    // OK writes the pairs alone: the comment and the blank line are gone and each line ends in
    // CRLF. This happens without an edit, while the modified flag stays 0.
    EXPECT_EQ(Read("default.dic"), "intro.wav\r\nOpening theme\r\ntake 3.wav\r\nThird take, slow\r\n");
    EXPECT_EQ(m_dlg.IsModified(), 0);
}

TEST_F(DictionaryEditor, ASelectionInEitherListIsTheSameRowAndScrollInTheOther) {
    // Enough rows that the lists have to scroll, or the comparison of top rows below would hold
    // trivially at 0.
    Open(Numbered(300));
    ClickRow(m_dlg.m_fileList, 5);
    EXPECT_EQ(Selected(), std::make_pair(5, 5));
    ClickRow(m_dlg.m_friendlyList, 250);
    EXPECT_EQ(Selected(), std::make_pair(250, 250));
    QApplication::processEvents();
    EXPECT_GT(m_dlg.m_friendlyList.GetTopIndex(), 0);
    EXPECT_EQ(m_dlg.m_fileList.GetTopIndex(), m_dlg.m_friendlyList.GetTopIndex()) << "the same rows in view";
    // Keys move the selection too.
    QTest::keyClick(Widget(m_dlg.m_friendlyList), Qt::Key_Up);
    EXPECT_EQ(Selected(), std::make_pair(249, 249));
}

TEST_F(DictionaryEditor, EveryWayTheSelectionMovesKeepsTheOtherListOnTheSameRows) {
    // Each case is run from either list: act moves the selection or the view of one, and the other
    // must follow in both row and scroll position.
    struct Case {
        const char* name;
        std::function<void(QListWidget*)> act;
        int selected;  // or one of the two below
    };
    // Negative, so that selected >= 0 below picks out the cases that name an exact row.
    constexpr int kDown = -10;     // further down: how far a page goes is the view's
    constexpr int kUnmoved = -20;  // the selection stays where the click put it
    const auto keys = [](std::vector<Qt::Key> keys) {
        // The keys are captured by copy, because the parameter is gone by the time the case runs.
        return [keys](QListWidget* list) {
            for (Qt::Key key : keys) QTest::keyClick(list, key);
        };
    };
    const Case cases[] = {
        {"Page Down", keys({Qt::Key_PageDown}), kDown},
        {"End", keys({Qt::Key_End}), 999},
        {"End, then Home", keys({Qt::Key_End, Qt::Key_Home}), 0},
        {"End, then Page Up", keys({Qt::Key_End, Qt::Key_PageUp}), kDown},
        {"type-ahead", [](QListWidget* list) { QTest::keyClicks(list, "f17"); }, 700},
        {"the wheel", [](QListWidget* list) {
             // An angle of -360 is three notches of 120 downwards. The event goes straight to the
             // viewport, with no mouse button or key held.
             QWheelEvent wheel(QPointF(5, 5), list->viewport()->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -360),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(list->viewport(), &wheel);
         }, kUnmoved},
    };
    Pairs pairs;  // file names f1000.wav ..., friendly names Name 1000 ...: type-ahead finds both
    // Typing "f17" first meets number 1700, which is row 700. The friendly names begin with a
    // capital F, so the same keys find their row there only if letter case is ignored.
    for (int i = 0; i < 1000; ++i) pairs.emplace_back("f" + std::to_string(1000 + i) + ".wav", "F" + std::to_string(1000 + i));
    for (const bool left : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (left ? " in the file names" : " in the friendly names"));
            Open(pairs);
            CListBox& from = left ? m_dlg.m_fileList : m_dlg.m_friendlyList;
            CListBox& to = left ? m_dlg.m_friendlyList : m_dlg.m_fileList;
            // Starting at row 3 instead of 0 tells a move to the top from no move at all, and
            // gives the paging cases a row to be compared with.
            ClickRow(from, 3);
            QListWidget* list = Widget(from);
            list->setFocus();
            c.act(list);
            QApplication::processEvents();
            const int selected = from.GetCurSel();
            if (c.selected >= 0) EXPECT_EQ(selected, c.selected);
            // Page Up from the end also lands here: it leaves row 999 but stays far below row 3.
            if (c.selected == kDown) EXPECT_GT(selected, 3);
            if (c.selected == kUnmoved) EXPECT_EQ(selected, 3) << "the wheel scrolls, it selects nothing";
            // End and then Home is the one case that finishes at the top, so its top row is not
            // checked.
            if (c.selected != 0) EXPECT_GT(from.GetTopIndex(), 0) << "the list moved";
            EXPECT_EQ(to.GetCurSel(), selected);
            EXPECT_EQ(to.GetTopIndex(), from.GetTopIndex()) << "the same rows in view";
            // The wheel may carry the selected row 3 out of view, so only the other cases must
            // show theirs.
            if (c.selected != kUnmoved) {
                QListWidget* other = Widget(to);
                // The whole rectangle has to lie inside the viewport; a row cut off at the edge
                // fails.
                EXPECT_TRUE(other->viewport()->rect().contains(other->visualItemRect(other->item(selected))))
                    << "the selected row shows in the other list";
            }
            m_dlg.EndDialog(IDCANCEL);
        }
    }
}

TEST_F(DictionaryEditor, DeleteRemovesTheEntryFromBothListsAndSelectsItsSuccessor) {
    // Of three rows, deleting row 1 moves f102.wav up into its place, so index 1 stays selected.
    // Deleting the last row, 2, has no successor and selects the new last one, 1. Deleting the
    // only row leaves no selection, and with none selected both entries stay.
    const struct {
        int entries;
        int selected;  // LB_ERR: none
        Pairs left;
        std::pair<int, int> selectedAfter;
    } cases[] = {
        {3, 1, {{"f100.wav", "Name 0"}, {"f102.wav", "Name 2"}}, {1, 1}},
        {3, 2, {{"f100.wav", "Name 0"}, {"f101.wav", "Name 1"}}, {1, 1}},
        {1, 0, {}, {LB_ERR, LB_ERR}},
        {2, LB_ERR, {{"f100.wav", "Name 0"}, {"f101.wav", "Name 1"}}, {LB_ERR, LB_ERR}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, row " + std::to_string(c.selected) + " selected");
        Open(Numbered(c.entries));
        if (c.selected != LB_ERR) ClickRow(m_dlg.m_fileList, c.selected);
        Click(m_dlg, IDC_DICTIONARY_DELETE);
        EXPECT_EQ(Rows(), c.left);
        EXPECT_EQ(Selected(), c.selectedAfter);
        EXPECT_EQ(m_dlg.IsModified(), 1) << "even with nothing to delete";
        m_dlg.EndDialog(IDCANCEL);
    }
    // The Delete key in the right-hand list deletes the row the left-hand list has selected.
    Open(Numbered(3));
    // Clicking the friendly name selects row 0 in the file names as well, which is the row the key
    // then deletes.
    ClickRow(m_dlg.m_friendlyList, 0);
    QTest::keyClick(Widget(m_dlg.m_friendlyList), Qt::Key_Delete);
    EXPECT_EQ(Rows(), (Pairs{{"f101.wav", "Name 1"}, {"f102.wav", "Name 2"}}));
    EXPECT_EQ(Selected(), std::make_pair(0, 0));
}

TEST_F(DictionaryEditor, SortOrdersByFileNameFoldedAndStableAndIsNoChange) {
    // The underscore (0x5F) lies between the capitals and the small letters, so "_intro.wav" comes
    // before "a.wav" only when letters fold to lower case. "take 1.wav" precedes "take 10.wav"
    // because '.' (0x2E) is below '0' (0x30). The byte 0xC3 follows 'z' (0x7A) only if bytes
    // compare as unsigned.
    const struct {
        const char* name;
        Pairs before;
        Pairs after;
        const char* saved;
    } cases[] = {
        {"equal names keep their order", {{"b.wav", "B"}, {"A.wav", "upper"}, {"a.wav", "lower"}},
         {{"A.wav", "upper"}, {"a.wav", "lower"}, {"b.wav", "B"}}, "A.wav\r\nupper\r\na.wav\r\nlower\r\nb.wav\r\nB\r\n"},
        {"letters fold to lower case", {{"a.wav", "1"}, {"_intro.wav", "2"}}, {{"_intro.wav", "2"}, {"a.wav", "1"}},
         "_intro.wav\r\n2\r\na.wav\r\n1\r\n"},
        {"case does not decide", {{"Zeta.wav", "z"}, {"alpha.wav", "a"}}, {{"alpha.wav", "a"}, {"Zeta.wav", "z"}},
         "alpha.wav\r\na\r\nZeta.wav\r\nz\r\n"},
        {"the whole name counts", {{"take 10.wav", "x"}, {"take 1.wav", "y"}, {"take 1.wav.bak", "w"}},
         {{"take 1.wav", "y"}, {"take 1.wav.bak", "w"}, {"take 10.wav", "x"}},
         "take 1.wav\r\ny\r\ntake 1.wav.bak\r\nw\r\ntake 10.wav\r\nx\r\n"},
        {"bytes past ASCII after letters", {{"\xc3\xa9t\xc3\xa9.wav", "e"}, {"z.wav", "z"}},
         {{"z.wav", "z"}, {"\xc3\xa9t\xc3\xa9.wav", "e"}}, "z.wav\r\nz\r\n\xc3\xa9t\xc3\xa9.wav\r\ne\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.before);
        ClickRow(m_dlg.m_fileList, 0);
        Click(m_dlg, IDC_DICTIONARY_SORT);
        EXPECT_EQ(Rows(), c.after);
        // Checked before OK as well as after it, so neither the sort nor the saving may raise the
        // flag.
        EXPECT_EQ(m_dlg.IsModified(), 0);
        Click(m_dlg, IDOK);
        EXPECT_EQ(m_dlg.IsModified(), 0) << "the player keeps its titles after a Sort alone";
        EXPECT_EQ(Read("default.dic"), c.saved) << "yet the new order is stored";
    }
    // Sorting an empty dictionary must leave it empty.
    Open({});
    Click(m_dlg, IDC_DICTIONARY_SORT);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(DictionaryEditor, SortGivesTheOrderOfTheBubbleSort) {
    // Many names equal but for their letter case, so that stability shows.
    std::mt19937 random(7);
    // Two of these eleven stems make at most 121 different names, so 2000 entries are bound to
    // repeat many. The fixed seed gives the same names on every run.
    const char* stems[] = {"a", "A", "b", "B", "_", "ab", "aB", "Ab", "a b", "~", "\xe9"};
    Texts fileNames, friendly;
    for (int i = 0; i < 2000; ++i) {
        fileNames.push_back(std::string(stems[random() % std::size(stems)]) + stems[random() % std::size(stems)]);
        // The friendly name records the original place, which is what tells two identical file
        // names apart afterwards.
        friendly.push_back("#" + std::to_string(i));
    }
    Texts bubbled = fileNames, bubbledFriendly = friendly;
    BubbleSort(bubbled, bubbledFriendly);
    // Each element is an old index: the entry at order[0] goes to the first place. Applying the
    // one order to both columns keeps the pairs together.
    const std::vector<int> order = SortedEntryOrder(fileNames);
    ASSERT_EQ(order.size(), fileNames.size());
    Texts sorted, sortedFriendly;
    for (int from : order) {
        sorted.push_back(fileNames[size_t(from)]);
        sortedFriendly.push_back(friendly[size_t(from)]);
    }
    EXPECT_EQ(sorted, bubbled);
    // Comparing file names alone would miss two identical ones that changed places; their numbers
    // here would not.
    EXPECT_EQ(sortedFriendly, bubbledFriendly);
}

TEST_F(DictionaryEditor, ADropAddsEachNewFileNameOnceAtTheEnd) {
    // Names are compared whole and without regard to case, and the folder plays no part: Song.wav
    // counts as listed beside song.wav, while a.wav and a.wav.bak are two names.
    const struct {
        const char* name;
        Pairs listed;
        Texts dropped;  // under the test's folder
        Texts added;
    } cases[] = {
        {"the same file twice", {}, {"one/a.wav", "one/a.wav"}, {"a.wav"}},
        {"listed in another case", {{"song.wav", "S"}}, {"one/Song.wav"}, {}},
        {"a longer name listed", {{"a.wav.bak", "B"}}, {"one/a.wav"}, {"a.wav"}},
        {"a shorter name listed", {{"a.wav", "A"}}, {"one/a.wav.bak"}, {"a.wav.bak"}},
        {"one name in two folders", {}, {"one/x.wav", "two/x.wav"}, {"x.wav"}},
        {"no extension", {}, {"one/README"}, {"README"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.listed);
        Texts paths;
        for (const std::string& relative : c.dropped) paths.push_back(Make(relative));
        EXPECT_TRUE(Drop(m_dlg, paths));
        Pairs expected = c.listed;
        // A new entry starts with its file name as its friendly name too, and comes after the
        // listed ones.
        for (const std::string& name : c.added) expected.emplace_back(name, name);
        EXPECT_EQ(Rows(), expected);
        // Holds even for the case where the drop added nothing.
        EXPECT_EQ(m_dlg.IsModified(), 1);
        m_dlg.EndDialog(IDCANCEL);
    }
}

TEST_F(DictionaryEditor, AFolderDropAddsItsFilesAndSelectsTheFirstRowWhereNoneWas) {
    Make("tree/a.wav");
    Make("tree/sub/b.wav");
    Make("tree/sub/deeper/c.wav");
    Open({});
    Drop(m_dlg, {Path("tree")});
    Texts names;
    for (const auto& row : Rows()) names.push_back(row.first);
    // Sorted first, so that the test does not depend on the order in which the folders are walked.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Texts{"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(Selected(), std::make_pair(0, 0));

    // A selection that was there stays.
    ClickRow(m_dlg.m_fileList, 2);
    // The new entry goes to the end, so the selected index 2 still means the same row.
    Drop(m_dlg, {Make("more/d.wav")});
    EXPECT_EQ(Rows().back(), std::make_pair(std::string("d.wav"), std::string("d.wav")));
    EXPECT_EQ(Selected(), std::make_pair(2, 2));

    // An empty folder adds nothing, shows nothing, and is a change all the same.
    std::filesystem::create_directory(Path("empty"));
    m_dlg.EndDialog(IDCANCEL);
    Open({});
    Drop(m_dlg, {Path("empty")});
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Selected(), std::make_pair(LB_ERR, LB_ERR));
    EXPECT_EQ(m_dlg.IsModified(), 1);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DictionaryEditor, EditingARowChangesOnlyThatTextOfThatList) {
    // 204 characters, to show that neither the list nor the entry editor shortens a name.
    const std::string longName = std::string(200, 'n') + ".wav";
    Open({{"a.wav", "First"}, {longName, "Long"}, {"c.wav", "Third"}});
    // A double click on a friendly name: retyped and confirmed.
    std::string shown;
    {
        // Set up before the click that opens the entry editor, to act on that window when it
        // comes; Seen then tells that it did.
        testsupport::NextModal edit([&](QWidget* window) {
            auto* line = window->findChild<QLineEdit*>();
            shown = line->text().toStdString();
            line->setText("Retyped");
            QTest::keyClick(window, Qt::Key_Return);
        });
        ClickRow(m_dlg.m_friendlyList, 0, true);
        EXPECT_TRUE(edit.Seen());
    }
    EXPECT_EQ(shown, "First");
    EXPECT_EQ(Rows(), (Pairs{{"a.wav", "Retyped"}, {longName, "Long"}, {"c.wav", "Third"}}));
    EXPECT_EQ(Selected(), std::make_pair(0, 0));
    EXPECT_EQ(m_dlg.IsModified(), 1);
    EXPECT_FALSE(m_dlg.Ended()) << "Enter in the entry editor is its own OK";

    // Enter on a long file name, then OK unchanged: the name stays whole.
    m_dlg.m_modified = 0;
    ClickRow(m_dlg.m_fileList, 1);
    {
        testsupport::NextModal edit([&](QWidget* window) {
            shown = window->findChild<QLineEdit*>()->text().toStdString();
            QTest::keyClick(window, Qt::Key_Return);
        });
        QTest::keyClick(Widget(m_dlg.m_fileList), Qt::Key_Return);
        EXPECT_TRUE(edit.Seen());
    }
    EXPECT_EQ(shown, longName);
    EXPECT_EQ(Rows()[1], std::make_pair(longName, std::string("Long")));
    // The flag was set back to 0 above, so this 1 comes from the second edit alone.
    EXPECT_EQ(m_dlg.IsModified(), 1) << "a confirmed edit counts, even of the same text";
    EXPECT_FALSE(m_dlg.Ended()) << "Enter in the list opened the entry editor and did not press OK";

    // Space, then Cancel: nothing changes.
    m_dlg.m_modified = 0;
    {
        testsupport::NextModal edit([&](QWidget* window) {
            window->findChild<QLineEdit*>()->setText("Discarded");
            QTest::keyClick(window, Qt::Key_Escape);
        });
        // Row 1 is still selected from the edit before, so Space opens that entry.
        QTest::keyClick(Widget(m_dlg.m_fileList), Qt::Key_Space);
        EXPECT_TRUE(edit.Seen());
    }
    EXPECT_EQ(Rows()[1], std::make_pair(longName, std::string("Long")));
    EXPECT_EQ(m_dlg.IsModified(), 0);

    // With no row selected an edit opens nothing.
    m_dlg.m_fileList.SetCurSel(-1);
    // Called directly, with no NextModal waiting to answer an editor.
    m_dlg.EditFileName();
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(DictionaryEditor, TheFlagTellsWhatTheLastRunChanged) {
    // The flag tells of changes made, not of changes stored, so Cancel leaves it at 1.
    struct Case {
        const char* name;
        std::function<void()> change;
        int answer;
        int modified;
    };
    const Case cases[] = {
        {"nothing, OK", [] {}, IDOK, 0},
        {"a drop, OK", [this] { Drop(m_dlg, {Make("d/new.wav")}); }, IDOK, 1},
        {"a drop, Cancel", [this] { Drop(m_dlg, {Make("d/new.wav")}); }, IDCANCEL, 1},
        {"a delete, Cancel", [this] { Click(m_dlg, IDC_DICTIONARY_DELETE); }, IDCANCEL, 1},
        {"a sort, OK", [this] { Click(m_dlg, IDC_DICTIONARY_SORT); }, IDOK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Creating the dialog again has to clear the flag: the sort case expects 0 right after a
        // case that ended with 1.
        Open({{"b.wav", "B"}, {"a.wav", "A"}});
        c.change();
        Click(m_dlg, c.answer);
        EXPECT_EQ(m_dlg.IsModified(), c.modified);
    }
}
