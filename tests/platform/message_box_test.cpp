// Message boxes: the framework's AfxMessageBox adds the warning icon, a window's MessageBox does not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/app.h"
#include "platform/dialog.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Checks what a message box call asks for, what the real Qt box shows and answers, and how hooks
// that stand in for the box nest. The fixture's recorder lets the requested types be compared
// without anyone pressing a button. The tests of the shown box have no recorder; a timer inside
// the box's modal loop reads and closes it.
const DialogTemplate kOwnerTemplate{601, "Owner", {0, 0, 80, 40}, WS_POPUP | WS_CAPTION, 0, {}, 8, {}};

class MessageBoxes : public ::testing::Test {
protected:
    MessageBoxRecorder m_boxes;
};

TEST_F(MessageBoxes, AfxMessageBoxAddsTheWarningIconWhenTheTypeNamesNone) {
    AfxMessageBox("plain");
    AfxMessageBox("informative", MB_OK | MB_ICONINFORMATION);
    AfxMessageBox("an error", MB_ICONERROR);
    CDialog owner(kOwnerTemplate);
    ASSERT_TRUE(owner.Create());
    owner.MessageBox("a window's own");
    std::vector<UINT> types;
    for (size_t i = 0; i < m_boxes.size(); ++i) types.push_back(m_boxes[i].type);
    // MB_OK is zero, so an explicit MB_OK leaves only the icon bits. The icon is added just where
    // AfxMessageBox was given none; the owner's MessageBox stays bare.
    EXPECT_EQ(types, (std::vector<UINT>{MB_OK | MB_ICONWARNING, MB_ICONINFORMATION, MB_ICONERROR, MB_OK}));
}

TEST(MessageBoxShown, ThePlainAfxMessageBoxShowsTheWarningIcon) {
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    QString text;
    // The box runs its own modal loop: look at it from inside that loop, then close it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer may fire before the box is up; it keeps ticking until there is one.
        if (!box) return;
        poll.stop();
        shown = box->icon();
        text = box->text();
        box->accept();
    });
    poll.start(10);
    EXPECT_EQ(AfxMessageBox("Cannot open default.alb"), IDOK);
    EXPECT_EQ(text, "Cannot open default.alb");
    EXPECT_EQ(shown, QMessageBox::Warning);
}

// A question with Yes, No and Cancel answers with the button pressed; Escape is Cancel.
TEST(MessageBoxShown, AYesNoCancelQuestionAnswersWithTheButtonPressed) {
    // NoButton stands for closing the box without pressing anything, which must answer like
    // Cancel.
    const std::vector<std::pair<QMessageBox::StandardButton, int>> presses = {
        {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}, {QMessageBox::NoButton, IDCANCEL}};
    for (const auto& [press, expected] : presses) {
        QMessageBox::StandardButtons offered;
        QTimer poll;
        // `press` is a structured binding, which a lambda cannot capture by reference before
        // C++20, hence the copy.
        QObject::connect(&poll, &QTimer::timeout, [&, press = press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            poll.stop();
            offered = box->standardButtons();
            if (press == QMessageBox::NoButton)
                box->reject();  // Escape or the close box
            else
                box->button(press)->click();
        });
        poll.start(10);
        EXPECT_EQ(AfxMessageBox("Save the changes?", MB_YESNOCANCEL), expected) << int(press);
        EXPECT_EQ(offered, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
}

}  // namespace

// Each hook answers in place of the box, so IDNO for "a" and IDOK for "b" show which one was in
// force.
TEST(ScopedHooks, AHookLastsItsScopeThenTheOneBeforeComesBack) {
    std::vector<std::string> seen;
    {
        const ScopedMessageBoxHook outer([&](const MessageBoxRequest& request) {
            seen.push_back("outer " + request.text);
            return IDOK;
        });
        {
            const ScopedMessageBoxHook inner([&](const MessageBoxRequest& request) {
                seen.push_back("inner " + request.text);
                return IDNO;
            });
            EXPECT_EQ(AfxMessageBox("a", MB_YESNOCANCEL), IDNO);
        }
        EXPECT_EQ(AfxMessageBox("b"), IDOK);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"inner a", "outer b"}));
    // Exchanging in an empty hook hands back the one installed until then, which must be empty
    // once both scopes have ended.
    EXPECT_FALSE(ExchangeHook(MessageBoxHook())) << "no hook is left behind";
}
