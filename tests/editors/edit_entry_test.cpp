// "Edit Entry": the text shown, the text given back.
#include <QLineEdit>
#include <QTest>

#include "editor_fixture.h"
#include "player/dictionary/edit_entry_dlg.h"
#include "tests/support/modal_driver.h"

namespace {

// Opens a modal text editor on one string after another and compares what its line shows, what the
// call returns and what is left in the caller's string. Run installs a driver that acts while the
// dialog is open, so each test passes in the keystrokes or the close that end it. What the driver
// sees on opening goes into m_focused and m_shown; the next Run overwrites both, so a test reads
// them right after the call.
class EditEntry : public EditorTest {
protected:
    // Runs the editor on `text` and acts on its line; the result.
    int Run(std::string& text, const std::function<void(QWidget*, QLineEdit*)>& act) {
        // The driver has to stand before EditText is called, because that call comes back only
        // after the callback has closed the dialog.
        testsupport::NextModal driver([&](QWidget* window) {
            QLineEdit* line = window->findChild<QLineEdit*>();
            // ASSERT_TRUE leaves the lambda only: act is never given a null line, while Run itself
            // goes on to its own checks.
            ASSERT_TRUE(line);
            m_focused = window->focusWidget() == line;  // the window's focus, active or not
            m_shown = line->text().toStdString();
            act(window, line);
        });
        CEditEntryDlg dlg;
        const int result = dlg.EditText(&text);
        // If no dialog came up, act never ran and m_focused and m_shown still hold an earlier
        // run's values, so this counts as a failure of its own.
        EXPECT_TRUE(driver.Seen());
        return result;
    }
    // Sends one key click per char, so it suits ASCII text only: a character of several bytes
    // would arrive as several keys.
    static void Type(QLineEdit* line, const std::string& keys) {
        for (const char c : keys) QTest::keyClick(line, c);
    }
    bool m_focused = false;
    std::string m_shown;
};

}  // namespace

TEST_F(EditEntry, OkGivesBackTheWholeLine) {
    const std::string name159(159, 'x');
    const std::string name300 = std::string(296, 'y') + ".wav";
    const std::string typed100(100, 'k');
    const struct {
        const char* name;
        std::string before;
        std::function<void(QLineEdit*)> edit;
        std::string after;
    } cases[] = {
        {"unchanged", "take 3.wav", [](QLineEdit*) {}, "take 3.wav"},
        // Once cut to 79 characters: a long file name was no longer the file's after OK.
        {"a long name unchanged", name159, [](QLineEdit*) {}, name159},
        {"a longer one still", name300, [](QLineEdit*) {}, name300},
        {"cleared", "Opening theme", [](QLineEdit* line) { line->clear(); }, ""},
        {"typed over", "old", [&](QLineEdit* line) { line->selectAll(); Type(line, typed100); }, typed100},
        {"bytes that are not UTF-8, untouched", "caf\xe9.wav", [](QLineEdit*) {}, "caf\xe9.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.before;
        const int result = Run(text, [&](QWidget* window, QLineEdit* line) {
            c.edit(line);
            QTest::keyClick(window, Qt::Key_Return);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(m_focused) << "the line has the focus";
        EXPECT_EQ(text, c.after);
    }
}

TEST_F(EditEntry, CancelLeavesTheTextAsItWas) {
    const std::string name(200, 'z');
    for (const bool escape : {true, false}) {
        std::string text = name;
        const int result = Run(text, [&](QWidget* window, QLineEdit* line) {
            line->selectAll();
            Type(line, "typed");
            if (escape) QTest::keyClick(window, Qt::Key_Escape);
            else window->close();
        });
        // m_shown was read before the typing, so it still has all 200 characters although the line
        // ended up as "typed".
        EXPECT_EQ(m_shown, name);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(text, name);
    }
}

TEST_F(EditEntry, AnUntouchedTextKeepsItsBytesAndAnEditedOneIsStoredAsTyped) {
    const struct {
        const char* name;
        // A std::string and not a C string, since one row has a zero byte in the middle.
        std::string before;
    } untouched[] = {
        {"Latin-1", "caf\xe9 cr\xe8me.wav"},
        {"UTF-8 and Latin-1 mixed", "\xc3\xa9t\xe9.wav"},
        {"bytes Windows-1252 leaves undefined", "a\x81\x8d\x8f\x90\x9d.wav"},
        {"a tab, a carriage return, a line feed", "a\tb\rc\nd"},
        {"control bytes", std::string("a\x01\x1f\x7f", 4)},
        {"a zero byte", std::string("a\0b", 3)},
        {"a broken UTF-8 sequence", "\xe2\x82 x \xf0\x9f"},
        {"spaces around", "  name  "},
        {"a very long name", std::string(40000, 'n')},
    };
    // The name of 40000 characters is longer than QLineEdit's default limit of 32767, so a line
    // left at that limit would cut it.
    for (const auto& c : untouched) {
        SCOPED_TRACE(c.name);
        std::string text = c.before;
        EXPECT_EQ(Run(text, [](QWidget* window, QLineEdit*) { QTest::keyClick(window, Qt::Key_Return); }), IDOK);
        EXPECT_EQ(text, c.before);
        // Typed at and typed away again: still the same text, so still the same bytes.
        text = c.before;
        Run(text, [](QWidget* window, QLineEdit* line) {
            // Moves the cursor to the end and drops any selection, so that X is appended and
            // Backspace takes away exactly that X.
            line->end(false);
            QTest::keyClick(line, Qt::Key_X);
            QTest::keyClick(line, Qt::Key_Backspace);
            QTest::keyClick(window, Qt::Key_Return);
        });
        EXPECT_EQ(text, c.before);
    }
    // An edit is stored as the user typed it: the text as it shows, in UTF-8.
    std::string text = "caf\xe9";
    Run(text, [](QWidget* window, QLineEdit* line) {
        line->end(false);
        QTest::keyClicks(line, "s");
        QTest::keyClick(window, Qt::Key_Return);
    });
    // The single byte E9 shows as one accented letter and is stored as the two bytes C3 A9; with
    // the typed "s" the four bytes become six.
    EXPECT_EQ(text, "caf\xc3\xa9s");
}
