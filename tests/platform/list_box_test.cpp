// The list box as the editors use it, driven offscreen.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "platform/controls/list_box.h"
#include "platform/dialog.h"

namespace {

// Drives two list boxes in a real dialog and compares their rows, selection, caret and scroll
// position with what a program or a user should get. Each test starts with a newly created dialog
// whose lists are bound to members. Program calls go through those members, while clicks and keys
// go to the Qt widgets beneath and come back as entries in the dialog's event log. Bulk adding is
// checked against a second dialog filled one text at a time, which serves as the reference for
// order.
constexpr int kList = 1009;
// Several tests rest on these flags: LBS_SORT fixes the row numbers they expect, LBS_EXTENDEDSEL
// makes GetCurSel answer LB_ERR, and LBS_WANTKEYBOARDINPUT brings keys to OnVKeyToItem.
constexpr uint32_t kEditorListStyle = LBS_SORT | LBS_EXTENDEDSEL | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP;

// The second list has neither LBS_SORT nor LBS_EXTENDEDSEL, so it shows adding order and single
// selection beside the first. WS_EX_ACCEPTFILES stands on the first list alone, yet it is the
// dialog that must end up accepting drops.
const DialogTemplate kListTemplate{
    500, "Lists", {0, 0, 200, 120}, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
    {{kList, Control::ListBox, "", {2, 2, 196, 60}, kEditorListStyle, WS_EX_ACCEPTFILES},
     {1010, Control::ListBox, "", {2, 64, 196, 50}, LBS_NOTIFY | WS_TABSTOP}},
    8, {}};

// Logs each notification as text in `events`, in order of arrival, so a test can check both that a
// handler ran and that none did.
class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(kListTemplate) {}
    CListBox m_list;
    CListBox m_plain;
    std::vector<std::string> events;
    UINT lastKey = 0;
    // What OnVKeyToItem returns for the next key: -2 means the dialog dealt with it and the list
    // does nothing, -1 leaves it to the list, and an index from 0 up moves the caret to that row.
    int keyAnswer = -1;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, kList, m_list);
        DDX_Control(dx, 1010, m_plain);
    }
    const MessageMapBase* GetMessageMap() const override { return &kMap; }
    void OnSelChange() { events.push_back("selchange"); }
    void OnDoubleClick() { events.push_back("dblclk"); }
    int OnVKeyToItem(UINT key, CListBox* list, UINT caret) {
        lastKey = key;
        // The very member bound to the list: a handler tells its lists apart by comparing.
        events.push_back("key " + std::to_string(key) + " at " + std::to_string(caret) +
                         (list == &m_list ? " in the list" : " in something else"));
        return keyAnswer;
    }
    static const MessageMap<ListDialog> kMap;
};

const MessageMap<ListDialog> ListDialog::kMap{
    OnNotifyCode(kList, LBN_SELCHANGE, &ListDialog::OnSelChange),
    OnNotifyCode(kList, LBN_DBLCLK, &ListDialog::OnDoubleClick),
    OnVKeyToItemMsg(&ListDialog::OnVKeyToItem),
};

std::vector<std::string> Items(const CListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
    return items;
}

// The dialog is created before each test and the events are processed, so the widgets exist when a
// test sends input to them.
class ListBox : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dlg.Create());
        QApplication::processEvents();
    }
    void TearDown() override { m_dlg.EndDialog(IDCANCEL); }
    // Fetch this again after each Create, as the key test does, rather than keeping the pointer
    // from before.
    QListWidget* Widget() { return qobject_cast<QListWidget*>(m_dlg.m_list.Widget()); }
    ListDialog m_dlg;
};

}  // namespace

TEST_F(ListBox, SortsWithoutCaseAndKeepsEqualTextsInTheirOrder) {
    // The expected orders pin down the comparison: "_" (0x5F) comes before "a" (0x61) but after
    // "A" (0x41), so letters must be folded to lower case. Bytes count as unsigned, which puts a
    // text starting with 0xC3 after "z".
    const struct {
        std::vector<std::string> added;
        std::vector<std::string> sorted;
    } cases[] = {
        {{"b.wav", "A.wav", "a.wav"}, {"A.wav", "a.wav", "b.wav"}},
        {{"a.wav", "_intro.wav"}, {"_intro.wav", "a.wav"}},
        {{"Zeta.wav", "alpha.wav"}, {"alpha.wav", "Zeta.wav"}},
        {{"a.wav", "A.WAV", "a.wav"}, {"a.wav", "A.WAV", "a.wav"}},
        {{"\xc3\xa9t\xc3\xa9", "z", "Caf\xe9"}, {"Caf\xe9", "z", "\xc3\xa9t\xc3\xa9"}},
    };
    for (const auto& c : cases) {
        m_dlg.m_list.ResetContent();
        for (const std::string& text : c.added) m_dlg.m_list.AddString(text);
        EXPECT_EQ(Items(m_dlg.m_list), c.sorted);
    }
    // Without LBS_SORT the order is the order of adding; InsertString never sorts.
    m_dlg.m_plain.AddString("b");
    m_dlg.m_plain.AddString("a");
    EXPECT_EQ(m_dlg.m_plain.InsertString(0, "c"), 0);
    EXPECT_EQ(Items(m_dlg.m_plain), (std::vector<std::string>{"c", "b", "a"}));
    // Deleting answers with the number of rows left, here 3 - 1 = 2; an index beyond the end gives
    // LB_ERR.
    EXPECT_EQ(m_dlg.m_plain.DeleteString(1), 2);
    EXPECT_EQ(m_dlg.m_plain.DeleteString(5), LB_ERR);
}

TEST_F(ListBox, ManyTextsAddedInOneGoLandWhereEachAddedAloneWould) {
    // Equal texts in several letter cases, so that the order among equals shows.
    std::vector<std::string> texts;
    // The two remainders repeat together after 12 steps (B0, b1, a2, B3, b0 and so on), so 60
    // texts hold each spelling five times, and B0 and b0 compete as equals.
    for (int i = 0; i < 60; ++i) texts.push_back(std::string(i % 3 == 0 ? "B" : i % 3 == 1 ? "b" : "a") + std::to_string(i % 4));
    for (const char* first : {"b1", "A0", "z"}) m_dlg.m_list.AddString(first);
    // Sorted, the three rows are A0, b1, z, so index 2 is "z". All 60 new texts sort before it,
    // which moves it to row 62; a selection kept by row number would end up on another text.
    m_dlg.m_list.SetSel(2);  // "z"
    m_dlg.m_list.AddStrings(texts);

    m_dlg.m_plain.ResetContent();
    ListDialog oneByOne;
    ASSERT_TRUE(oneByOne.Create());
    for (const char* first : {"b1", "A0", "z"}) oneByOne.m_list.AddString(first);
    for (const std::string& text : texts) oneByOne.m_list.AddString(text);
    EXPECT_EQ(Items(m_dlg.m_list), Items(oneByOne.m_list));
    EXPECT_EQ(m_dlg.m_list.GetSelItems(), (std::vector<int>{m_dlg.m_list.GetCount() - 1})) << "the selection stays on z";
    EXPECT_TRUE(m_dlg.events.empty());
    oneByOne.EndDialog(IDCANCEL);

    // An unsorted list takes them at its end, in order.
    m_dlg.m_plain.AddString("first");
    // The selected row 0 stays where it is because the unsorted list puts the new texts behind it.
    m_dlg.m_plain.SetCurSel(0);
    m_dlg.m_plain.AddStrings({"c", "a", "b"});
    EXPECT_EQ(Items(m_dlg.m_plain), (std::vector<std::string>{"first", "c", "a", "b"}));
    EXPECT_EQ(m_dlg.m_plain.GetCurSel(), 0);
    // The view knows the new rows: a click on the last one selects it.
    auto* plain = qobject_cast<QListWidget*>(m_dlg.m_plain.Widget());
    QApplication::processEvents();
    const QRect last = plain->visualItemRect(plain->item(3));
    ASSERT_FALSE(last.isEmpty());
    QTest::mouseClick(plain->viewport(), Qt::LeftButton, Qt::NoModifier, last.center());
    EXPECT_EQ(m_dlg.m_plain.GetCurSel(), 3);
}

TEST_F(ListBox, TextsAddedInOneGoOntoManyRowsGoInAmongThemAsEachAddedAloneWould) {
    // Rows there already and new ones in one go, with equal texts in several letter cases on both
    // sides, before, between and after the old ones.
    const auto texts = [](int count, int seed) {
        std::vector<std::string> made;
        const char* cases[] = {"take", "Take", "TAKE", "_intro", "zeta"};
        // Made from `i` and `seed` alone, so both dialogs get the same texts. With seed 1 the
        // first two are "Take1" and "_intro5". There are 5 * 9 = 45 different texts, so longer
        // runs repeat some exactly.
        for (int i = 0; i < count; ++i) made.push_back(std::string(cases[(i * 7 + seed) % 5]) + std::to_string((i * 13 + seed) % 9));
        return made;
    };
    const struct {
        const char* name;
        // The sizes vary which side is larger: an empty list, a single row, and few new texts
        // among many old ones.
        int listed, added;
    } cases[] = {
        {"many onto none", 0, 60},
        {"many onto many", 40, 60},
        {"many onto one", 1, 30},
        {"many onto more", 200, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListDialog inOneGo, oneByOne;
        ASSERT_TRUE(inOneGo.Create());
        ASSERT_TRUE(oneByOne.Create());
        for (const std::string& text : texts(c.listed, 1)) {
            inOneGo.m_list.AddString(text);
            oneByOne.m_list.AddString(text);
        }
        if (c.listed > 0) inOneGo.m_list.SetSel(0);
        // Remembered by text, since the row number may change when others go in ahead of it. With
        // no rows listed it is not compared.
        const std::string selected = inOneGo.m_list.GetText(0);
        inOneGo.m_list.AddStrings(texts(c.added, 2));
        for (const std::string& text : texts(c.added, 2)) oneByOne.m_list.AddString(text);
        EXPECT_EQ(Items(inOneGo.m_list), Items(oneByOne.m_list));
        const std::vector<int> sel = inOneGo.m_list.GetSelItems();
        ASSERT_EQ(sel.size(), c.listed > 0 ? 1u : 0u);
        if (c.listed > 0) EXPECT_EQ(inOneGo.m_list.GetText(sel[0]), selected) << "the selection stays on its item";
        // The view knows every row: a click on the last one selects it.
        auto* view = qobject_cast<QListWidget*>(inOneGo.m_list.Widget());
        QApplication::processEvents();
        // The last row may lie below the visible part, and a click only reaches it once it has
        // been scrolled into the viewport.
        view->scrollToBottom();
        QApplication::processEvents();
        const QRect last = view->visualItemRect(view->item(view->count() - 1));
        ASSERT_FALSE(last.isEmpty());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, last.center());
        // A click without modifiers replaces an extended selection, so only the last row may
        // remain, whatever was selected before.
        EXPECT_EQ(inOneGo.m_list.GetSelItems(), (std::vector<int>{inOneGo.m_list.GetCount() - 1}));
        // Rows added one by one after that still find their place among all of them.
        inOneGo.m_list.AddString("Take4");
        oneByOne.m_list.AddString("Take4");
        EXPECT_EQ(Items(inOneGo.m_list), Items(oneByOne.m_list));
        inOneGo.EndDialog(IDCANCEL);
        oneByOne.EndDialog(IDCANCEL);
    }
}

TEST_F(ListBox, HoldsTextOnlyForTheVeryBytesAmongTextsEqualWithoutCase) {
    // Long runs of texts equal without case, so that the search by halves lands inside them.
    std::vector<std::string> texts = {"/m/b.wav", "/m/c.wav", "/m/a.wav.bak", "/m/_.wav", "/m/Caf\xe9.wav"};
    // Twenty of each spelling, all equal without case. A search that lands among them must look
    // both ways through the run before it can say that a spelling is absent.
    for (int i = 0; i < 40; ++i) texts.push_back(i % 2 ? "/m/A.wav" : "/m/a.WAV");
    m_dlg.m_list.AddStrings(texts);
    for (const std::string& text : texts) m_dlg.m_plain.AddString(text);
    // "/m/a.wav" equals forty rows without case but matches none byte for byte, so it is not held;
    // "/m/a.wa" is merely a prefix.
    const struct {
        const char* text;
        bool held;
    } cases[] = {
        {"/m/A.wav", true},       {"/m/a.WAV", true},  {"/m/a.wav", false},  {"/m/A.WAV", false},
        {"/m/a.wav.bak", true},   {"/m/a.wa", false},  {"/m/_.wav", true},   {"/m/Caf\xe9.wav", true},
        {"/m/caf\xe9.wav", false}, {"/m/z.wav", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(m_dlg.m_list.HoldsText(c.text), c.held) << "sorted";
        EXPECT_EQ(m_dlg.m_plain.HoldsText(c.text), c.held) << "in the order added";
    }
}

TEST_F(ListBox, TextsAddedInOneGoSortAListThatAnInsertPutOutOfOrder) {
    for (const char* text : {"b", "d"}) m_dlg.m_list.AddString(text);
    // The list now reads e, b, d, so a place found by halving or a merge that trusts the old order
    // would go wrong. AddStrings must put the old rows in order as well.
    m_dlg.m_list.InsertString(0, "e");  // never sorted
    std::vector<std::string> added;
    for (int i = 0; i < 20; ++i) added.push_back(std::string(1, char('a' + i % 6)));
    m_dlg.m_list.AddStrings(added);
    // Everything by its text, equal texts in the order they came: the old ones first.
    std::vector<std::string> expected = {"e", "b", "d"};
    expected.insert(expected.end(), added.begin(), added.end());
    // Plain byte comparison will do here because all the texts are single lower-case letters.
    // Stability keeps the old "b" ahead of the added ones.
    std::stable_sort(expected.begin(), expected.end());
    EXPECT_EQ(Items(m_dlg.m_list), expected);
}

// The rows are alpha.wav, Beta.wav, beta2.wav, gamma.wav, as "." sorts before "2". A start of -1
// looks from row 0; a start of 2 looks at 3, 0 and then 1, where it finds Beta.wav. The exact
// search needs the whole text, though still without case.
TEST_F(ListBox, PrefixSearchStartsAfterTheGivenItemAndWrapsRound) {
    for (const char* text : {"alpha.wav", "Beta.wav", "beta2.wav", "gamma.wav"}) m_dlg.m_list.AddString(text);
    EXPECT_EQ(m_dlg.m_list.FindString(-1, "BETA"), 1);
    EXPECT_EQ(m_dlg.m_list.FindString(1, "beta"), 2);
    EXPECT_EQ(m_dlg.m_list.FindString(2, "beta"), 1) << "wraps round to the start";
    EXPECT_EQ(m_dlg.m_list.FindString(-1, ""), 0);
    EXPECT_EQ(m_dlg.m_list.FindString(-1, "delta"), LB_ERR);
    EXPECT_EQ(m_dlg.m_list.FindStringExact(-1, "BETA.WAV"), 1);
    EXPECT_EQ(m_dlg.m_list.FindStringExact(-1, "beta"), LB_ERR);
}

TEST_F(ListBox, ExtendedSelectionAndTheSelectedItems) {
    for (const char* text : {"a", "b", "c", "d"}) m_dlg.m_list.AddString(text);
    m_dlg.m_list.SetSel(1);
    m_dlg.m_list.SetSel(3);
    EXPECT_EQ(m_dlg.m_list.GetSelCount(), 2);
    EXPECT_EQ(m_dlg.m_list.GetSelItems(), (std::vector<int>{1, 3}));
    int first[1] = {-1};
    // The first argument is the room in the array: two rows are selected, but only one index is
    // written and counted.
    EXPECT_EQ(m_dlg.m_list.GetSelItems(1, first), 1);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(m_dlg.m_list.GetSel(3), 1);
    EXPECT_EQ(m_dlg.m_list.GetCurSel(), LB_ERR) << "a multiple-selection list has no single selection";
    // Index -1 stands for all rows, so this clears the whole selection.
    m_dlg.m_list.SetSel(-1, FALSE);
    EXPECT_EQ(m_dlg.m_list.GetSelCount(), 0);

    m_dlg.m_plain.AddString("x");
    m_dlg.m_plain.AddString("y");
    EXPECT_EQ(m_dlg.m_plain.SetCurSel(1), 1);
    EXPECT_EQ(m_dlg.m_plain.GetCurSel(), 1);
    // An index out of range fails and also takes away the selection that was there, as the next
    // line shows.
    EXPECT_EQ(m_dlg.m_plain.SetCurSel(9), LB_ERR);
    EXPECT_EQ(m_dlg.m_plain.GetCurSel(), LB_ERR);
}

TEST_F(ListBox, ClicksAndKeysReachTheDialog) {
    for (const char* text : {"one", "two", "three"}) m_dlg.m_list.AddString(text);
    QListWidget* list = Widget();
    // Sorting has made the rows one, three, two, so this is the rectangle of "three".
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    ASSERT_FALSE(m_dlg.events.empty());
    EXPECT_EQ(m_dlg.events.back(), "selchange");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(m_dlg.events.back(), "dblclk");

    // The dialog takes Delete (-2): the list does nothing of its own.
    m_dlg.keyAnswer = -2;
    // Read before the key is sent, because the handler is told the caret as it stood when the key
    // came.
    const int caret = m_dlg.m_list.GetCaretIndex();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(m_dlg.lastKey, VK_DELETE);
    EXPECT_EQ(m_dlg.events.back(), "key 46 at " + std::to_string(caret) + " in the list");
    // An index moves the caret there.
    m_dlg.keyAnswer = 0;
    QTest::keyClick(list, Qt::Key_T);
    EXPECT_EQ(m_dlg.lastKey, UINT('T'));
    EXPECT_EQ(m_dlg.m_list.GetCaretIndex(), 0);
    // Enter reaches the handler first; left to the list (-1), it goes on to the dialog: OK.
    m_dlg.keyAnswer = -1;
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(m_dlg.lastKey, VK_RETURN);
    EXPECT_EQ(m_dlg.Result(), IDOK);
    // Escape is the dialog's alone.
    m_dlg.lastKey = 0;
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(m_dlg.lastKey, 0u);
}

// Sorted, the paths are b1, b2, b3, jazz/another, my other, my song, rock/Song, zz. Typing matches
// either the whole path or the part after the last slash, so "so" finds Song.wav. "my " first fits
// "my other.wav", and the "s" then moves on to "my song.wav"; the space in between belongs to the
// typed text and must not reach the dialog.
TEST_F(ListBox, KeysMoveTheSelectionAsDesktopUsersExpect) {
    const std::vector<std::string> paths = {"/m/rock/Song.wav", "/m/jazz/another.wav", "/m/b1.wav", "/m/b2.wav",
                                            "/m/b3.wav", "/m/my other.wav", "/m/my song.wav", "/m/zz.wav"};
    const struct {
        const char* name;
        std::vector<Qt::Key> keys;
        const char* typed;  // after the keys
        const char* selected;
        bool spaceReachedTheDialog;
    } cases[] = {
        {"Down into a list with nothing selected", {Qt::Key_Down}, "", "/m/b1.wav", false},
        {"Down twice", {Qt::Key_Down, Qt::Key_Down}, "", "/m/b2.wav", false},
        {"Up", {Qt::Key_Up}, "", "/m/b1.wav", false},
        {"Home", {Qt::Key_Home}, "", "/m/b1.wav", false},
        {"End", {Qt::Key_End}, "", "/m/zz.wav", false},
        {"the start of a file name", {}, "so", "/m/rock/Song.wav", false},
        {"the start of a whole path", {}, "/m/j", "/m/jazz/another.wav", false},
        {"the same letter again goes on", {}, "bb", "/m/b2.wav", false},
        {"a space inside a name typed ahead", {}, "my s", "/m/my song.wav", false},
        {"a space with nothing typed ahead is the dialog's", {Qt::Key_Down, Qt::Key_Space}, "", "/m/b1.wav", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ended and created anew, so that each case starts with nothing selected and no letters
        // typed ahead from the case before.
        m_dlg.EndDialog(IDCANCEL);
        ASSERT_TRUE(m_dlg.Create());
        m_dlg.m_list.AddStrings(paths);
        QApplication::processEvents();  // laid out, as before any key a user can press
        QListWidget* list = Widget();
        list->setFocus(Qt::TabFocusReason);  // as Tab gives it
        for (Qt::Key key : c.keys) QTest::keyClick(list, key);
        QTest::keyClicks(list, c.typed);
        const std::vector<int> selected = m_dlg.m_list.GetSelItems();
        EXPECT_EQ(selected.size(), 1u);
        // The size check above does not stop the test, so an empty selection must not be indexed
        // here.
        EXPECT_EQ(selected.empty() ? "nothing" : m_dlg.m_list.GetText(selected[0]), c.selected);
        // 32 is the space key. The caret is read after the keys, which fits since the space itself
        // does not move it.
        const bool space = std::find(m_dlg.events.begin(), m_dlg.events.end(), "key 32 at " +
                                     std::to_string(m_dlg.m_list.GetCaretIndex()) + " in the list") != m_dlg.events.end();
        EXPECT_EQ(space, c.spaceReachedTheDialog);
        // The log belongs to the dialog object and outlives its window, so a space logged in one
        // case would count in the next.
        m_dlg.events.clear();
    }
}

TEST_F(ListBox, EnterTakenByTheHandlerGoesNoFurther) {
    m_dlg.m_list.AddString("one");
    // With -2 Enter must not go on to the dialog; with -1, in the test of clicks and keys, it ends
    // the dialog with IDOK.
    m_dlg.keyAnswer = -2;
    QTest::keyClick(Widget(), Qt::Key_Return);
    EXPECT_EQ(m_dlg.lastKey, VK_RETURN);
    EXPECT_FALSE(m_dlg.Ended());
}

TEST_F(ListBox, GetDlgItemNamesTheBoundMember) {
    EXPECT_EQ(m_dlg.GetDlgItem(kList), &m_dlg.m_list);
    EXPECT_EQ(m_dlg.GetDlgItem(1010), &m_dlg.m_plain);
}

TEST_F(ListBox, TopIndexScrolls) {
    // Padded to two digits so that sorting by text gives the order of the numbers and row 40 is
    // "item 40"; unpadded, "item 10" would come before "item 2".
    for (int i = 0; i < 100; ++i) m_dlg.m_list.AddString("item " + std::string(i < 10 ? "0" : "") + std::to_string(i));
    EXPECT_EQ(m_dlg.m_list.GetTopIndex(), 0);
    m_dlg.m_list.SetTopIndex(40);
    QApplication::processEvents();
    EXPECT_EQ(m_dlg.m_list.GetTopIndex(), 40);
    EXPECT_EQ(m_dlg.m_list.GetScrollPos(SB_VERT), 40) << "the vertical position is the top row";

    // The answer is the position before the call, 40, not the new one.
    EXPECT_EQ(m_dlg.m_list.SetScrollPos(SB_VERT, 25, TRUE), 40);
    QApplication::processEvents();
    EXPECT_EQ(m_dlg.m_list.GetTopIndex(), 25) << "the view follows the bar";
    m_dlg.m_list.SetScrollPos(SB_VERT, 100000, TRUE);
    const int last = m_dlg.m_list.GetScrollPos(SB_VERT);
    EXPECT_GT(last, 25);
    EXPECT_LT(last, 100) << "clamped to the bar's range";
    EXPECT_EQ(m_dlg.m_plain.GetScrollPos(SB_VERT), 0) << "a list that does not scroll";
}

TEST_F(ListBox, ATemplateControlThatTakesFilesMakesTheDialogTakeThem) {
    EXPECT_TRUE(m_dlg.Widget()->acceptDrops());
    // Qt offers a drop to the widget under the pointer first and then to its parents, so a list
    // that accepted drops itself would keep them from the dialog.
    EXPECT_FALSE(m_dlg.m_list.Widget()->acceptDrops()) << "the drop goes to the dialog";
}

TEST_F(ListBox, OnlyTheUsersChangesNotify) {
    m_dlg.m_list.AddString("a");
    m_dlg.m_list.AddString("b");
    m_dlg.m_list.SetSel(0);
    m_dlg.m_list.SetSel(-1, FALSE);
    m_dlg.m_list.SetCaretIndex(1);
    m_dlg.m_list.DeleteString(0);
    m_dlg.m_list.ResetContent();
    m_dlg.m_plain.AddString("x");
    m_dlg.m_plain.SetCurSel(0);
    EXPECT_TRUE(m_dlg.events.empty()) << "a program's own selection must not call its handlers back";
}
