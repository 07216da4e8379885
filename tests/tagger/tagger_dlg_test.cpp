// The tag editor's window, offscreen, driven as a user would: drops, typing, keys, clicks, menus.
#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "tagger/about_dlg.h"
#include "tagger/res/tagger_resources.h"
#include "tagger/tagger_dlg.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"
#include "tests/support/wav_builder.h"

using namespace testwav;

namespace {

// GoogleTest builds a new fixture for each test, so the directory and the message box record start
// empty. The dialog is a local of the test body and is therefore gone before these members are.
class TaggerWindow : public ::testing::Test {
protected:
    // Comes before any Create() in a test. It runs again for each test of the same process, so
    // registering must stand being repeated.
    void SetUp() override {
        RegisterTaggerResources();
    }

    // The ASSERT leaves this helper alone, not the test that called it. Pending events are handled
    // before it returns, so tests find the window settled.
    void Open(CTaggerDlg& dlg) {
        ASSERT_TRUE(dlg.Create());
        QApplication::processEvents();
    }

    // Sends the two events of a drag by hand, straight to the window, with no real drag running.
    // As with Open(), a failed ASSERT ends this helper and the test carries on.
    static void Drop(CTaggerDlg& dlg, const std::vector<std::string>& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.push_back(path.find("://") != std::string::npos ? QUrl(QString::fromStdString(path))
                                                                 : QUrl::fromLocalFile(QString::fromStdString(path)));
        mime.setUrls(urls);
        QWidget* window = dlg.Widget();
        const QPointF at(window->width() / 2.0, window->height() / 2.0);
        // Qt delivers a real drop only to a widget that accepted the drag before it. Sending the
        // enter event first and checking its answer keeps this short cut honest about that.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the window takes file drops";
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        QApplication::processEvents();  // the drop message is posted
    }

    // Reaches the Qt widget behind the wrapper, so tests see what is really on screen. The widget
    // must be a QLineEdit: for another type the cast gives null.
    static QLineEdit* Edit(const CEdit& edit) { return qobject_cast<QLineEdit*>(edit.Widget()); }
    static QString Shown(const CStatic& text) { return qobject_cast<QLabel*>(text.Widget())->text(); }
    static QPushButton* SaveButton(CTaggerDlg& dlg) {
        return qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_SAVE)->Widget());
    }
    // Replaces the box's text key by key, as typing does (letters beyond ASCII included).
    static void Type(CEdit& edit, const QString& text) {
        QLineEdit* box = Edit(edit);
        // With everything selected, the first key replaces the old text and the rest append. An
        // empty text sends no key and so changes nothing, which is why a test that wants an empty
        // box calls clear() instead.
        box->selectAll();
        for (const QChar c : text) {
            // The key code is 0 because the line edit inserts the event's text, whatever the code
            // is. This gives letters that have no key code the same path as plain ones.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    // Reads a tag back from disk through a WaveInfo of its own, so it tells what was written and
    // not what the dialog remembers. The array type takes four letters and the closing zero: a
    // literal of another length does not compile.
    static std::string TagOf(const std::string& path, const char (&id)[5]) {
        WaveInfo w;
        // A marker in place of an empty string, so that a file that fails to open cannot pass for
        // one whose tag is empty.
        if (!w.Open(path)) return "(cannot open)";
        w.Parse();
        // The file is released before the tag is asked for, so GetTag() has to answer from what
        // Parse() gathered.
        w.Close();
        std::string text;
        w.GetTag(FourCC(id), text);
        return text;
    }

    TempDir m_dir;
    // Collects the message boxes a test causes, in order. Tests that count boxes step by step must
    // clear it between the steps, and may set its answer to choose the button.
    MessageBoxRecorder m_boxes;
};

// A known font, so that pixels can be pinned: DejaVu Sans at 8 points on the offscreen platform's
// 96 dpi has letters 353 pixels wide together and lines 13 high, which makes the dialog base
// units 7 ((353 / 26 + 1) / 2) and 13. Windows made while it lives take it.
class KnownFont {
public:
    KnownFont() { QApplication::setFont(QFont("DejaVu Sans", 9)); }
    ~KnownFont() { QApplication::setFont(m_old); }
    // Looks at the window's own font, after the KnownFont object has ended. Its ASSERTs leave just
    // this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE: a wrong font then stops the
    // test with one clear message, not a row of odd pixel counts.
    static void Check(const QWidget* window) {
        ASSERT_EQ(QFontInfo(window->font()).family(), "DejaVu Sans") << "scripts/deps.sh installs fonts-dejavu-core";
        const QFontMetrics metrics(window->font());
        ASSERT_EQ(metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), 353);
        ASSERT_EQ(metrics.height(), 13);
    }

private:
    // Initialised before the constructor's body runs, so it holds the font from before the change
    // and the destructor can put it back.
    const QFont m_old = QApplication::font();
};

// The whole text is compared, line breaks included, so a change of wording in the dialog has to be
// made here too.
const char kOpenError[] = "Error opening file\nMust be a WAVE file\nMust not be write-protected";

// Gives the same bytes at each call, so a test can write it and later compare the file with a new
// call to prove that nothing changed. Five of the tags have a box in the window; ICMT has none and
// shows whether a save keeps what the window does not display.
std::string Tagged() {
    return CommonWave(Audio(800), InfoList({{"IART", InfoText("Artist A")},
                                            {"INAM", InfoText("Name N")},
                                            {"IGNR", InfoText("Genre G")},
                                            {"ICOP", InfoText("Copyright C")},
                                            {"ISRC", InfoText("Source S")},
                                            {"ICMT", InfoText("not shown")}}));
}

}  // namespace

TEST_F(TaggerWindow, ControlsStandWhereTheTemplatePutsThemInTabOrder) {
    CTaggerDlg dlg;
    {
        // The font has to be set before the dialog is created, because sizes in dialog units are
        // turned into pixels from it. The inner block restores the old font before the checks
        // start.
        const KnownFont font;
        Open(dlg);
    }
    QWidget* window = dlg.Widget();
    EXPECT_EQ(window->windowTitle(), "Pravik");
    EXPECT_FALSE(window->windowIcon().isNull());
    ASSERT_NO_FATAL_FAILURE(KnownFont::Check(window));
    // Horizontal units are multiplied by 7/4 and vertical ones by 13/8, with fractions dropped:
    // 194 * 7 / 4 = 339.5 gives 339, and 162 * 13 / 8 = 263.25 gives 263.
    EXPECT_EQ(window->size(), QSize(339, 263)) << "194 x 162 dialog units";
    // Position and size are converted one by one, each cut to a whole pixel: 39 gives 68.25, so
    // 68; 69 gives 112.1, so 112; 153 gives 267.75, so 267; 12 gives 19.5, so 19.
    EXPECT_EQ(dlg.m_editArtist.Widget()->geometry(), QRect(68, 112, 267, 19)) << "39, 69, 153 x 12";
    EXPECT_EQ(SaveButton(dlg)->geometry(), QRect(276, 237, 59, 22)) << "158, 146, 34 x 14";
    EXPECT_EQ(SaveButton(dlg)->text(), "Save");
    EXPECT_EQ(qobject_cast<QLabel*>(dlg.GetDlgItem(1004)->Widget())->text(), "Samples/sec:");

    // Tab goes Artist, Name, Genre, Copyright, Source, Save, and round again.
    const std::vector<QWidget*> order = {dlg.m_editArtist.Widget(), dlg.m_editName.Widget(),
                                         dlg.m_editGenre.Widget(), dlg.m_editCopyright.Widget(),
                                         dlg.m_editSource.Widget(), SaveButton(dlg)};
    // Qt's focus chain holds all widgets of the window, labels too, so those that Tab does not
    // stop at are stepped over. The chain is a ring, so the loop ends at the latest when it is
    // back at a starting widget that takes Tab.
    const auto nextTabStop = [](QWidget* w) {
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    // The remainder closes the ring: for i = 5, the Save button, the expected next stop is order[6
    // % 6], the Artist box.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(nextTabStop(order[i]), order[(i + 1) % order.size()]) << i;
}

// Three files are dropped at once and just the first may count; the other two are there to be
// ignored. The second drop then replaces a tagged file by an untagged one, which would reveal
// texts left over from the first.
TEST_F(TaggerWindow, ADropShowsTheFirstFileItsFormatAndItsFiveTags) {
    const std::string first = m_dir.Write("first.wav", Tagged());
    const std::string second = m_dir.Write("second.wav", CommonWave(Audio(10)));
    const std::string third = m_dir.Write("third.wav", CommonWave(Audio(10)));
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {first, second, third});
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(dlg.m_bFileOpen);
    EXPECT_EQ(Shown(dlg.m_staticFileName), "first.wav");
    EXPECT_EQ(dlg.Widget()->windowTitle(), "first.wav - Pravik");
    EXPECT_EQ(dlg.m_staticFileName.Widget()->toolTip().toStdString(), first) << "the full path";
    EXPECT_EQ(Shown(dlg.m_staticFormat), "PCM");
    EXPECT_EQ(Shown(dlg.m_staticSampleRate), "44100");
    EXPECT_EQ(Shown(dlg.m_staticBits), "16");
    EXPECT_EQ(Shown(dlg.m_staticChannels), "Stereo");
    // Follows from the three values above: 44100 samples * 2 channels * 2 bytes = 176400 bytes a
    // second, and 176400 / 1024 = 172.3, shown without the fraction. With a divisor of 1000 it
    // would read 176.
    EXPECT_EQ(Shown(dlg.m_staticDataRate), "172 KB/s");
    EXPECT_EQ(Edit(dlg.m_editArtist)->text(), "Artist A");
    EXPECT_EQ(Edit(dlg.m_editName)->text(), "Name N");
    EXPECT_EQ(Edit(dlg.m_editGenre)->text(), "Genre G");
    EXPECT_EQ(Edit(dlg.m_editCopyright)->text(), "Copyright C");
    EXPECT_EQ(Edit(dlg.m_editSource)->text(), "Source S");

    // Dropping an untagged file empties the boxes.
    Drop(dlg, {second});
    EXPECT_EQ(Shown(dlg.m_staticFileName), "second.wav");
    EXPECT_EQ(dlg.Widget()->windowTitle(), "second.wav - Pravik");
    EXPECT_EQ(dlg.m_staticFileName.Widget()->toolTip().toStdString(), second);
    EXPECT_EQ(Edit(dlg.m_editArtist)->text(), "");
    EXPECT_EQ(Edit(dlg.m_editSource)->text(), "");
}

// Each path in the list fails for a reason of its own, yet all must end in one message and one
// state: no file open, the old texts still shown. A loaded file comes first, so that there is a
// display to keep.
TEST_F(TaggerWindow, WhatCannotBeOpenedForWritingGivesTheMessageAndKeepsTheDisplay) {
    const std::string good = m_dir.Write("good.wav", Tagged());
    std::filesystem::create_directory(m_dir.Path() / "folder.wav");
    const std::string notes = m_dir.Write("notes.txt", "hello");
    const std::string locked = m_dir.Write("locked.wav", Tagged());
    // The content is a good WAVE file and can be read, so what is refused is the opening for
    // writing. This needs an ordinary user, since mode bits do not hold root back.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    // Named .wav, but no RIFF WAVE file: refused at the drop, not shown as nonsense.
    const std::string fake = m_dir.Write("fake.wav", "ID3 pretending to be a wave file");
    // A RIFF file of another kind: the first four bytes fit and the form type does not, so looking
    // at "RIFF" alone would let it through.
    const std::string avi = m_dir.Write("video.wav", "RIFF" + U32(4) + "AVI ");
    // Keeps everything after the first four bytes, so the changed signature is the one thing that
    // can cause the refusal.
    const std::string rifx = m_dir.Write("big-endian.wav", "RIFX" + Tagged().substr(4));
    const std::string empty = m_dir.Write("empty.wav", "");
    const std::vector<std::string> refused = {(m_dir.Path() / "folder.wav").string(), notes,
                                              (m_dir.Path() / "missing.wav").string(), locked,
                                              "https://example.invalid/remote.wav", fake, avi, rifx, empty};
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {good});
    for (const std::string& path : refused) {
        // Without this the boxes of earlier rounds would add up and the count of one would fail
        // from the second path on.
        m_boxes.clear();
        Drop(dlg, {path});
        ASSERT_EQ(m_boxes.size(), 1u) << path;
        EXPECT_EQ(m_boxes[0].text, kOpenError);
        EXPECT_EQ(m_boxes[0].caption, "pravik") << "the application's name";
        // The refused drop has closed good.wav as well. So the first round goes from an open file
        // to none, and the later ones start with none open.
        EXPECT_FALSE(dlg.m_bFileOpen) << path;
        EXPECT_EQ(Shown(dlg.m_staticFileName), "good.wav") << "the previous file's texts stay";
        EXPECT_EQ(dlg.m_staticFileName.Widget()->toolTip().toStdString(), good) << "and say where it is";
        EXPECT_EQ(dlg.Widget()->windowTitle(), "Pravik") << "no file is open";
        EXPECT_EQ(Edit(dlg.m_editArtist)->text(), "Artist A");
        EXPECT_FALSE(dlg.m_wave.m_file.IsOpen()) << path;
    }
    // The refusal must come before anything is written: the file still has its old bytes.
    EXPECT_EQ(ReadFile(fake), "ID3 pretending to be a wave file");
    // Only the first dropped item counts, also when it is no local file.
    m_boxes.clear();
    // A usable file stands second, so skipping the web address and taking the next item would open
    // it and show no box.
    Drop(dlg, {"https://example.invalid/first.wav", good});
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_FALSE(dlg.m_bFileOpen);

    // Save with no file open writes nothing, and says so: the boxes still show the previous file.
    m_boxes.clear();
    Type(dlg.m_editArtist, "Nobody");
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Error saving file\nno file is open: drop a WAVE file on the window first");
    // good.wav is still named in the window, so this is the file a wrong save would have hit.
    EXPECT_EQ(ReadFile(good), Tagged());

    // The ending in capitals has to be accepted too. The drop also shows that the window recovers
    // after the refusals.
    const std::string upper = m_dir.Write("SONG.WAV", Tagged());
    Drop(dlg, {upper});
    EXPECT_TRUE(dlg.m_bFileOpen);
    EXPECT_EQ(Shown(dlg.m_staticFileName), "SONG.WAV");
}

TEST_F(TaggerWindow, SaveBeforeAnyFileIsOpenSaysSo) {
    CTaggerDlg dlg;
    Open(dlg);
    Type(dlg.m_editName, "Typed first");
    // Sent to the window and not to a box, so the shortcut has to work without a particular box
    // being the target.
    QTest::keyClick(dlg.Widget(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Error saving file\nno file is open: drop a WAVE file on the window first");
    EXPECT_EQ(m_boxes[0].caption, "pravik");
    EXPECT_EQ(Edit(dlg.m_editName)->text(), "Typed first") << "the text stays for the user to keep";
}

// Two saves by two ways, the button and then Ctrl+S, with a drop of the same path after each one
// to load the boxes from disk again.
TEST_F(TaggerWindow, SaveWritesTheBoxesAndAnEmptyBoxKeepsItsTag) {
    const std::string path = m_dir.Write("plain.wav", CommonWave(Audio(500)));
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    Type(dlg.m_editArtist, "New Artist");
    Type(dlg.m_editGenre, "Folk");
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    EXPECT_TRUE(m_boxes.empty());
    // Read while the window still has the file open, so the save must have reached the file
    // without waiting for a close.
    EXPECT_EQ(TagOf(path, "IART"), "New Artist");

    Drop(dlg, {path});  // closes, then reopens and reads back
    EXPECT_EQ(Edit(dlg.m_editArtist)->text(), "New Artist");
    EXPECT_EQ(Edit(dlg.m_editGenre)->text(), "Folk");

    // Type() with an empty text would send no key and leave "Folk" standing, so the box is emptied
    // directly.
    Edit(dlg.m_editGenre)->clear();
    Type(dlg.m_editName, "Named");
    QTest::keyClick(dlg.Widget(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    Drop(dlg, {path});
    EXPECT_EQ(Edit(dlg.m_editGenre)->text(), "Folk") << "clearing a box does not remove its tag";
    EXPECT_EQ(Edit(dlg.m_editName)->text(), "Named") << "Ctrl+S saves";
}

TEST_F(TaggerWindow, SaveThatTheFileRefusesIsReported) {
    // A WAVE file cut short inside its audio opens and shows, but nothing may be written into it.
    const std::string bytes = Tagged().substr(0, 300);
    const std::string path = m_dir.Write("cut.wav", bytes);
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    ASSERT_TRUE(dlg.m_bFileOpen);
    Type(dlg.m_editName, "Will not stick");
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    ASSERT_EQ(m_boxes.size(), 1u);
    // Just the start of the message is pinned, which leaves the detail after it free to change.
    EXPECT_TRUE(m_boxes[0].text.starts_with("Error saving file\nits chunks cannot be walked")) << m_boxes[0].text;
    EXPECT_EQ(ReadFile(path), bytes);
}

// In a dialog, Enter and Escape usually press the default button or cancel. Here either would end
// the window, so both keys are tried from a box, and Escape on the window itself as well.
TEST_F(TaggerWindow, EnterAndEscapeLeaveTheWindowOpenAndTheCloseBoxClosesTheFile) {
    const std::string path = m_dir.Write("keys.wav", Tagged());
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    Type(dlg.m_editName, "Edited");
    QTest::keyClick(Edit(dlg.m_editName), Qt::Key_Return);
    QTest::keyClick(Edit(dlg.m_editName), Qt::Key_Escape);
    QTest::keyClick(dlg.Widget(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.Ended());
    EXPECT_TRUE(dlg.Widget()->isVisible());
    EXPECT_EQ(ReadFile(path), Tagged()) << "Enter is not Save";

    // Saves the edit first, because closing with edited boxes would bring up the question and this
    // test wants a plain close.
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    dlg.Widget()->close();
    EXPECT_TRUE(dlg.Ended());
    EXPECT_EQ(dlg.Result(), IDCANCEL);
    EXPECT_FALSE(dlg.m_bFileOpen);
    EXPECT_FALSE(dlg.m_wave.m_file.IsOpen());
    EXPECT_EQ(dlg.Widget()->windowTitle(), "Pravik");
    EXPECT_EQ(TagOf(path, "INAM"), "Edited");
    // A tag without a box went through the save unharmed.
    EXPECT_EQ(TagOf(path, "ICMT"), "not shown");
}

// Leaving a file with edited boxes asks first: Yes saves and goes on, No goes on without saving,
// Cancel stays with the file and the edits.
TEST_F(TaggerWindow, LeavingEditedBoxesAsksWhetherToSaveThemFirst) {
    enum class Leave { Close, Drop, CtrlO };
    const char* const leaveNames[] = {"close", "drop", "Ctrl+O"};
    const std::string other = m_dir.Write("other.wav", CommonWave(Audio(10), InfoList({{"INAM", InfoText("Other")}})));
    // Stands in for the file chooser, so that Ctrl+O leads to the same file as the drop does.
    const ScopedOpenFileHook chooser([&](const std::string&, const std::string&) { return other; });
    // All nine pairs of a way to leave and an answer are run, since each way has to ask the same
    // question and obey the answer alike.
    for (const Leave leave : {Leave::Close, Leave::Drop, Leave::CtrlO}) {
        for (const int answer : {IDYES, IDNO, IDCANCEL}) {
            SCOPED_TRACE(std::string(leaveNames[int(leave)]) + ", answer " + std::to_string(answer));
            // Written anew in each round, because a round answered with Yes has changed the tags
            // of the same path.
            const std::string path = m_dir.Write("take.wav", Tagged());
            std::vector<MessageBoxRequest> asked;
            // Declared before the dialog and so destroyed after it: a box that came up while the
            // dialog is torn down would still reach this hook. Requests land in the round's own
            // list and not in m_boxes.
            const ScopedMessageBoxHook boxes([&](const MessageBoxRequest& request) {
                asked.push_back(request);
                return answer;
            });
            CTaggerDlg dlg;
            Open(dlg);
            Drop(dlg, {path});
            Type(dlg.m_editName, "Edited name");
            switch (leave) {
                case Leave::Close: dlg.Widget()->close(); break;
                case Leave::Drop: Drop(dlg, {other}); break;
                case Leave::CtrlO: QTest::keyClick(dlg.Widget(), Qt::Key_O, Qt::ControlModifier); break;
            }
            QApplication::processEvents();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, "The tags of take.wav were edited.\nSave the changes?");
            EXPECT_EQ(asked[0].type, MB_YESNOCANCEL | MB_ICONWARNING);
            const bool left = answer != IDCANCEL;
            // Yes alone changes the file. After No and after Cancel it must still hold the name it
            // was written with.
            EXPECT_EQ(TagOf(path, "INAM"), answer == IDYES ? "Edited name" : "Name N");
            EXPECT_EQ(TagOf(path, "IART"), "Artist A");
            if (leave == Leave::Close) {
                EXPECT_EQ(dlg.Ended(), left);
            } else {
                EXPECT_EQ(Shown(dlg.m_staticFileName), left ? "other.wav" : "take.wav");
                // Once the file was left, the box shows the name from other.wav, so the edit has
                // not leaked into the next file. After Cancel the typed text is still there.
                EXPECT_EQ(Edit(dlg.m_editName)->text(), left ? "Other" : "Edited name");
            }
            if (!left) {
                EXPECT_TRUE(dlg.m_bFileOpen) << "the file stays open for a later save";
            }
        }
    }
}

// Walks through the states that look like edits but are none. Each drop leaves the file before it,
// so a needless question would show up in m_boxes.
TEST_F(TaggerWindow, NothingIsAskedWhenTheBoxesHoldWhatWasLoadedOrSaved) {
    const std::string path = m_dir.Write("calm.wav", Tagged());
    const std::string other = m_dir.Write("other.wav", CommonWave(Audio(10)));
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    Drop(dlg, {other});  // untouched
    Drop(dlg, {path});
    // The keys do pass through the box, yet the text ends up equal to what was loaded. So the
    // question must depend on comparing texts, not on whether a key was pressed.
    Type(dlg.m_editName, "Name N");  // retyped as it was
    Drop(dlg, {path});
    Type(dlg.m_editGenre, "Saved genre");
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    Drop(dlg, {other});  // saved before
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(TagOf(path, "IGNR"), "Saved genre");
    // No file open: there is nothing to save into, so nothing to ask (Save itself says so).
    Drop(dlg, {m_dir.Write("notes.txt", "text")});
    // Removes the message about notes.txt, which is expected here, so that the last check sees
    // just what the close brings up.
    m_boxes.clear();
    Type(dlg.m_editName, "Typed with no file");
    dlg.Widget()->close();
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(dlg.Ended());
}

TEST_F(TaggerWindow, ASaveThatFailsAfterTheQuestionKeepsTheFileAndTheEdits) {
    const std::string bytes = Tagged().substr(0, 300);
    const std::string path = m_dir.Write("cut.wav", bytes);
    // Yes to the question, OK to the error message after it. The mask strips the icon bits from
    // the type first: without it, MB_YESNOCANCEL | MB_ICONWARNING would not equal MB_YESNOCANCEL.
    m_boxes.answer = [](const MessageBoxRequest& request) {
        return (request.type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK;
    };
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    Type(dlg.m_editName, "Cannot be saved");
    dlg.Widget()->close();
    // The first box is the question, the second the failure of the save it led to. A failed save
    // has to stop the close, or the edits would be lost.
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_TRUE(m_boxes[1].text.starts_with("Error saving file\n")) << m_boxes[1].text;
    EXPECT_FALSE(dlg.Ended()) << "the window stays, with the edits";
    EXPECT_EQ(Edit(dlg.m_editName)->text(), "Cannot be saved");
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(TaggerWindow, TheWindowMenuHoldsTheAboutEntryWhichRunsTheAboutBox) {
    std::vector<CMenu::Item> items;
    // Answers in place of the user: it copies the entries for the checks below and returns the
    // About command as the one picked.
    const ScopedPopupMenuHook menu([&items](const CMenu& menu) {
        items = menu.Items();
        return UINT(IDM_ABOUTBOX);
    });
    CTaggerDlg dlg;
    Open(dlg);
    QString aboutCaption, aboutText;
    bool aboutClosed = false;
    // The about box runs its own modal loop; answer it from inside that loop.
    QTimer poll;
    // Fires inside the about box's own loop, finds the box as the visible top-level window that is
    // not the dialog, notes its texts and clicks OK. Until such a window turns up, each tick does
    // nothing and the timer runs on.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* about : QApplication::topLevelWidgets()) {
            if (!about->isVisible() || about == dlg.Widget()) continue;
            poll.stop();
            aboutCaption = about->windowTitle();
            // The bar keeps the texts of neighbouring labels apart, so a match cannot arise by
            // joining two of them.
            for (QLabel* label : about->findChildren<QLabel*>()) aboutText += label->text() + "|";
            for (QPushButton* button : about->findChildren<QPushButton*>())
                if (button->text() == "OK") QTest::mouseClick(button, Qt::LeftButton);
            aboutClosed = !about->isVisible();
            if (!aboutClosed) about->hide();  // never leave the test hanging in the loop
            return;
        }
    });
    // Has to be started before the event below is sent: that call does not return until the about
    // box has closed.
    poll.start(10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dlg.Widget()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(dlg.Widget(), &event);

    // Fatal on purpose: with fewer than two entries, items.size() - 2 would wrap round to a huge
    // index.
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(items[items.size() - 2].flags & MF_SEPARATOR);
    EXPECT_EQ(items.back().text, "&About Pravik...");
    EXPECT_EQ(items.back().id, UINT(IDM_ABOUTBOX));
    EXPECT_TRUE(aboutClosed) << "the about box ran modally and its OK closed it";
    EXPECT_EQ(aboutCaption, "About Pravik");
    EXPECT_TRUE(aboutText.contains("Pravik Version 1.0"));
    EXPECT_FALSE(dlg.Ended());

    // The window menu's Close closes the window.
    const ScopedPopupMenuHook closeEntry([](const CMenu&) { return SC_CLOSE; });
    // The same event again, now answered by the newer hook although the older one is still in
    // scope.
    QApplication::sendEvent(dlg.Widget(), &event);
    EXPECT_TRUE(dlg.Ended());
}

TEST_F(TaggerWindow, TheAboutBoxNoticeLinesStandAtTheirPlacesAndFitThem) {
    CAboutDlg about;
    {
        const KnownFont font;
        ASSERT_TRUE(about.Create());
    }
    ASSERT_NO_FATAL_FAILURE(KnownFont::Check(about.Widget()));
    EXPECT_EQ(about.Widget()->windowTitle(), "About Pravik");
    EXPECT_EQ(about.Widget()->size(), QSize(232, 81)) << "133 x 50 dialog units";
    std::vector<QLabel*> texts;
    // Labels without text are passed over, leaving the three notice lines.
    for (QLabel* label : about.Widget()->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts.push_back(label);
    // The children come in no order the test may rely on, so they are put from top to bottom
    // before being compared by index.
    std::sort(texts.begin(), texts.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text(), "Pravik Version 1.0");
    // The same conversion as for the main window: 39, 9, 83 and 8 units give 68.25, 14.6, 145.25
    // and 13 pixels, with fractions dropped.
    EXPECT_EQ(texts[0]->geometry(), QRect(68, 14, 145, 13)) << "39, 9, 83 x 8";
    EXPECT_EQ(texts[1]->geometry(), QRect(68, 32, 119, 13)) << "39, 20, 68 x 8";
    EXPECT_EQ(texts[2]->geometry(), QRect(68, 52, 54, 13)) << "39, 32, 31 x 8";
    // Measures each text in its label's font: wider than the label would mean its end is not
    // shown.
    for (QLabel* label : texts)
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString() << " is cut";
}

// The artist is left alone and the name is edited, so one save shows both rules: original bytes
// for an untouched box, UTF-8 for an edited one.
TEST_F(TaggerWindow, TextThatIsNotUtf8ShowsReadablyAndComesBackUnchanged) {
    const std::string latin1Artist = "Bj\xf6rk Gu\xf0mundsd\xf3ttir";
    const std::string path = m_dir.Write("latin1.wav", CommonWave(Audio(20), InfoList({{"IART", InfoText(latin1Artist)},
                                                                                       {"INAM", InfoText("Caf\xe9")}})));
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    // The bytes f6, f0 and f3 are not valid UTF-8 here, and the box shows them as the letters they
    // stand for in Latin-1.
    EXPECT_EQ(Edit(dlg.m_editArtist)->text(), QString::fromUtf8("Bj\xc3\xb6rk Gu\xc3\xb0mundsd\xc3\xb3ttir"));
    Type(dlg.m_editName, QString::fromUtf8("Caf\xc3\xa9 au lait"));
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    EXPECT_EQ(TagOf(path, "IART"), latin1Artist) << "an untouched box writes its very bytes back";
    EXPECT_EQ(TagOf(path, "INAM"), "Caf\xc3\xa9 au lait") << "an edited box is saved as UTF-8";
}

// One rule in every program: a text that mixes UTF-8 and Windows bytes shows the same in pravik
// as in wavtag.
TEST_F(TaggerWindow, TextThatMixesUtf8AndWindowsBytesShowsAsWavtagShowsIt) {
    // A valid UTF-8 letter, then the same letter as the single byte e9. Decoding the whole text in
    // one way would spoil one of them; both have to show as the same letter.
    const std::string mixed = "\xc3\xa9 Caf\xe9";
    // Byte 92 is the curly apostrophe in Windows-1252, U+2019, whereas in Latin-1 it is a control
    // character. This tells the two encodings apart.
    const std::string quoted = "Don\x92t";
    const std::string path = m_dir.Write("mixed.wav", CommonWave(Audio(20), InfoList({{"INAM", InfoText(mixed)},
                                                                                      {"IART", InfoText(quoted)}})));
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    EXPECT_EQ(Edit(dlg.m_editName)->text(), QString::fromUtf8("\xc3\xa9 Caf\xc3\xa9"));
    EXPECT_EQ(Edit(dlg.m_editArtist)->text(), QString::fromUtf8("Don\xe2\x80\x99t"));

    const testsupport::ProcessResult report = testsupport::Run({WAVTAG_PATH, path});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    // What wavtag prints is compared with what the box shows, not with a fixed text, so the two
    // programs are held to each other. The line breaks on both sides make it match a whole line.
    EXPECT_NE(report.out.find("\nINAM=" + Edit(dlg.m_editName)->text().toStdString() + "\n"), std::string::npos)
        << report.out;
    EXPECT_NE(report.out.find("\nIART=" + Edit(dlg.m_editArtist)->text().toStdString() + "\n"), std::string::npos)
        << report.out;
}

TEST_F(TaggerWindow, CommandLineFileAndCtrlOTakeTheRoadOfADrop) {
    const std::string first = m_dir.Write("argument.wav", Tagged());
    const std::string chosen = m_dir.Write("chosen.wav", CommonWave(Audio(10), InfoList({{"INAM", InfoText("Chosen")}})));
    CTaggerDlg dlg;
    // Must be set before the window is created, since no drop follows and Open() is what leads to
    // its loading.
    dlg.m_startFile = first;
    Open(dlg);
    QApplication::processEvents();
    EXPECT_EQ(Shown(dlg.m_staticFileName), "argument.wav");

    std::string askedFilter;
    // Keeps the filter it is given for a check and hands back the file as if the user had picked
    // it.
    const ScopedOpenFileHook chooser([&](const std::string&, const std::string& filter) {
        askedFilter = filter;
        return chosen;
    });
    QTest::keyClick(dlg.Widget(), Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_NE(askedFilter.find("*.wav"), std::string::npos);
    EXPECT_EQ(Shown(dlg.m_staticFileName), "chosen.wav");
    EXPECT_EQ(Edit(dlg.m_editName)->text(), "Chosen");

    // An empty name is how the chooser reports that the user cancelled. This hook takes over from
    // the one above, which is still in scope.
    const ScopedOpenFileHook cancelled([](const std::string&, const std::string&) { return std::string(); });
    QTest::keyClick(dlg.Widget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Shown(dlg.m_staticFileName), "chosen.wav") << "a cancelled chooser changes nothing";
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TaggerWindow, WhatPravikSavesWavtagAndFfprobeRead) {
    // 17640 bytes, a tenth of a second at 176400 bytes a second, so another program finds real
    // audio to probe.
    const std::string path = m_dir.Write("end.wav", CommonWave(Audio(4410 * 4)));
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    Type(dlg.m_editArtist, QString::fromUtf8("Ann\xc3\xa9"));
    Type(dlg.m_editName, "End to end");
    Type(dlg.m_editCopyright, "(c) 2026");
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    // The window lets go of the file before other programs read it. That no box came up shows both
    // that the save worked and that the close saw no unsaved edit.
    dlg.Widget()->close();
    ASSERT_TRUE(m_boxes.empty());

    const testsupport::ProcessResult report = testsupport::Run({WAVTAG_PATH, path});
    EXPECT_EQ(report.exitCode, 0) << report.err;
    // One search for three lines in a row also pins their order and that nothing stands between
    // them.
    EXPECT_NE(report.out.find("IART=Ann\xc3\xa9\nICOP=(c) 2026\nINAM=End to end\n"), std::string::npos) << report.out;
    const testsupport::ProcessResult probeRun =
        testsupport::Run({"ffprobe", "-v", "error", "-show_entries", "format_tags=artist,title,copyright", "-of",
                          "default=noprint_wrappers=1", path});
    EXPECT_EQ(probeRun.exitCode, 0) << probeRun.err;
    const std::string& probe = probeRun.out;
    EXPECT_NE(probe.find("TAG:artist=Ann\xc3\xa9\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("TAG:title=End to end\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("TAG:copyright=(c) 2026\n"), std::string::npos) << probe;
}

TEST(PravikCommandLine, HelpAndVersionPrintAndExitWithoutAWindow) {
    // Should pravik start its window after all, it fails at once instead of waiting for a user.
    const char* const was = std::getenv("QT_QPA_PLATFORM");
    // A copy, because the pointer from getenv may not be used once setenv has changed the
    // variable.
    const std::string platform = was ? was : "";
    setenv("QT_QPA_PLATFORM", "no-such-platform", 1);
    const testsupport::ProcessResult help = testsupport::Run({PRAVIK_PATH, "--help"});
    const testsupport::ProcessResult shortHelp = testsupport::Run({PRAVIK_PATH, "-h"});
    const testsupport::ProcessResult version = testsupport::Run({PRAVIK_PATH, "--version"});
    // The variable belongs to the whole test process, so it is put back before the checks. One
    // that was not set is removed again, since set to an empty text is not the same.
    if (was)
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    else
        unsetenv("QT_QPA_PLATFORM");

    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_TRUE(help.out.starts_with("usage: pravik [FILE]\n")) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(shortHelp.out, help.out);
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "pravik 1.0 (ondelle 1.1)\n") << "its about box's number and the project's";
    EXPECT_EQ(help.err + version.err, "");
    // Standard output goes to /dev/full, where writing fails as on a full disk. The program
    // therefore has to look at the result of its output before it chooses its exit code.
    const testsupport::ProcessResult full = testsupport::Run({PRAVIK_PATH, "--version"}, "/dev/full");
    EXPECT_EQ(full.exitCode, 1) << "a version that could not be written is no success";
    EXPECT_EQ(full.err, "pravik: cannot write to standard output: No space left on device\n");
}

// The window keeps its file open between drops; wavtag must not wait for it, and the window's
// next save goes into the file as wavtag left it.
TEST_F(TaggerWindow, AnOpenFileKeepsNoOtherWriterWaiting) {
    const std::string path = m_dir.Write("shared.wav", Tagged());
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    ASSERT_TRUE(dlg.m_bFileOpen);
    // A steady clock, so that a change of the system time during the run cannot spoil the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    // 700 letters are far more than the old comment had room for, so wavtag has to make the tag
    // list larger and not just overwrite it. The window's later save then meets a file whose
    // layout has changed.
    const testsupport::ProcessResult other =
        testsupport::Run({WAVTAG_PATH, "-s", "ICMT=" + std::string(700, 'w'), path});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "wavtag waited for the window";

    Type(dlg.m_editName, "From the window");
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    EXPECT_TRUE(m_boxes.empty()) << (m_boxes.empty() ? "" : m_boxes[0].text);
    EXPECT_EQ(TagOf(path, "INAM"), "From the window");
    const std::string bytes = ReadFile(path);
    // The audio starts at byte 44, behind the headers, and both saves must have left it in place
    // and unchanged.
    EXPECT_EQ(bytes.substr(44, 800), Audio(800));
    // The RIFF size, stored at byte 4, does not count its own first 8 bytes, so size + 8 is where
    // the file's content ends. From there on nothing but zeros may follow; a file that ends right
    // there passes as well.
    EXPECT_EQ(bytes.find_first_not_of('\0', testwav::ReadU32(bytes, 4) + 8), std::string::npos)
        << "wavtag's list left behind the RIFF end";
}

// Another program saves between the drop and Save: what it changed stays, except where the user
// typed too, and there the user's text wins.
TEST_F(TaggerWindow, SaveKeepsWhatAnotherProgramSavedSinceTheDrop) {
    const std::string path = m_dir.Write("both.wav", Tagged());
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    ASSERT_TRUE(dlg.m_bFileOpen);
    // The three tags cover three cases: ICMT has no box, IGNR has a box the user leaves alone, and
    // INAM has one the user edits too.
    const testsupport::ProcessResult other = testsupport::Run(
        {WAVTAG_PATH, "-s", "ICMT=Their comment", "-s", "IGNR=Their genre", "-s", "INAM=Their name", path});
    ASSERT_EQ(other.exitCode, 0) << other.err;

    Type(dlg.m_editArtist, "My artist");
    Type(dlg.m_editName, "My name");
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    EXPECT_TRUE(m_boxes.empty()) << (m_boxes.empty() ? "" : m_boxes[0].text);
    EXPECT_EQ(TagOf(path, "IART"), "My artist");
    EXPECT_EQ(TagOf(path, "INAM"), "My name") << "both changed it: the user's text wins";
    EXPECT_EQ(TagOf(path, "IGNR"), "Their genre") << "an unedited box does not revert it";
    EXPECT_EQ(TagOf(path, "ICMT"), "Their comment");
    // Changed by neither side, so it has to come through both saves.
    EXPECT_EQ(TagOf(path, "ICOP"), "Copyright C");
}

// A file renamed over the open one: Save writes into neither, says so, and offers the new file.
TEST_F(TaggerWindow, SaveIntoAFileRenamedOverTheOpenOneIsRefusedAndTheNewFileOffered) {
    const std::string path = m_dir.Write("renamed.wav", Tagged());
    const std::string newer = CommonWave(Audio(600), InfoList({{"INAM", InfoText("The newer file")}}));
    const std::string replacement = m_dir.Write("replacement.wav", newer);
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    ASSERT_TRUE(dlg.m_bFileOpen);
    // The window's open file is still the old one, although the path now leads to another. Writing
    // to the open file would lose the edit unseen, and writing to the path would change a file the
    // user never loaded.
    ASSERT_EQ(std::rename(replacement.c_str(), path.c_str()), 0);

    // No comes first because it leaves the window on the old file, so the second save meets the
    // same refusal. After Yes the window holds the new file and the case is over.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        m_boxes.clear();
        m_boxes.answer = [answer](const MessageBoxRequest&) { return answer; };
        Type(dlg.m_editGenre, "Typed");
        QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_TRUE(m_boxes[0].text.starts_with("Error saving file\nanother file has taken its name"))
            << m_boxes[0].text;
        EXPECT_EQ(ReadFile(path), newer) << "nothing went into the file that bears the name";
    }
    EXPECT_EQ(Edit(dlg.m_editName)->text(), "The newer file") << "Yes opened the file now named";
    // The new file has no genre, so the typed text must be gone and not carried over into it.
    EXPECT_EQ(Edit(dlg.m_editGenre)->text(), "");
}

// The boxes have no length limit: a long name that is not edited survives a save of another box.
TEST_F(TaggerWindow, ALongTextKeepsEveryByteThroughASaveOfAnotherBox) {
    // Longer than 32767 characters, the limit a QLineEdit has unless told otherwise. With that
    // limit the name would be cut on loading.
    const std::string longName(40000, 'n');
    const std::string path = m_dir.Write("long.wav", CommonWave(Audio(200), InfoList({{"INAM", InfoText(longName)}})));
    CTaggerDlg dlg;
    Open(dlg);
    Drop(dlg, {path});
    EXPECT_EQ(Edit(dlg.m_editName)->text().size(), 40000);
    Type(dlg.m_editGenre, "Ambient");
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(TagOf(path, "INAM"), longName);
    EXPECT_EQ(TagOf(path, "IGNR"), "Ambient");
    // Set in one go, since typing 50000 letters would send as many key events. Save must notice
    // the change although no key was pressed.
    Edit(dlg.m_editSource)->setText(QString(50000, 's'));
    QTest::mouseClick(SaveButton(dlg), Qt::LeftButton);
    EXPECT_EQ(TagOf(path, "ISRC"), std::string(50000, 's')) << "a long typed text is not cut either";
}
