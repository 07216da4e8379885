// The about box, its two links and the help command, with a stand-in for the desktop's opener.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/stand_in_opener.h"

using testsupport::OpenerCall;
using testsupport::StandInOpener;

namespace {

// Takes the first button whose text matches exactly, at whatever depth in the box. Null means no
// such button, so callers have to check before they click.
QPushButton* ButtonNamed(QWidget* box, const QString& text) {
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// Sends the about command and acts on the box from inside its modal loop; how the box ended:
// IDOK, IDCANCEL, or 0 when it did not close by itself.
int RunAbout(CPlayerDlg& dlg, const std::function<void(QWidget*)>& act) {
    // Stays -1 if the box is gone without having reported a result, which keeps that case apart
    // from the three documented ones.
    int result = -1;
    // Set up before the command is sent, because the command runs the box's modal loop and comes
    // back only when the box has closed. Everything done to the box has to happen in this
    // callback.
    testsupport::NextModal about([&](QWidget* box) {
        const QMetaObject::Connection ended =
            QObject::connect(qobject_cast<QDialog*>(box), &QDialog::finished, [&](int code) { result = code; });
        act(box);
        // From here on, closing the box no longer changes the result. A box that act left open
        // therefore counts as 0, whatever code it ends with later.
        QObject::disconnect(ended);
        if (box->isVisible()) result = 0;
    });
    dlg.SendMessageToWindow({MessageKind::Command, IDC_ABOUT, BN_CLICKED});
    EXPECT_TRUE(about.Seen()) << "the about box opened";
    return result;
}

}  // namespace

TEST_F(PlayerWindow, AboutBoxLinksOpenTheMakersPagesAndLeaveTheBoxOpen) {
    StandInOpener opener;
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QStringList texts;
    std::vector<OpenerCall> calls;
    bool openAfterLinks = false;
    const int escaped = RunAbout(dlg, [&](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), "About Ondelle");
        for (QLabel* label : box->findChildren<QLabel*>()) texts << label->text();
        QPushButton* url = ButtonNamed(box, "URL: http://hollow.example");
        QPushButton* mail = ButtonNamed(box, "E-MAIL: ida@hollow.example");
        // Inside the lambda a failed ASSERT leaves only the lambda. The box is then still open,
        // RunAbout gives 0, and the checks after it fail as well.
        ASSERT_TRUE(url && mail);
        QTest::mouseClick(url, Qt::LeftButton);
        // Waiting for the first call before the second click fixes the order, so calls[0] is the
        // page and calls[1] the mail.
        opener.WaitForCalls(1);
        QTest::mouseClick(mail, Qt::LeftButton);
        calls = opener.WaitForCalls(2);
        // Lets a close that a link may have queued take effect before the box is asked whether it
        // is still visible.
        QApplication::processEvents();
        openAfterLinks = box->isVisible();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_TRUE(texts.contains("Ondelle 1.1")) << texts.join("|").toStdString();
    EXPECT_TRUE(openAfterLinks) << "a link leaves the box open";
    EXPECT_EQ(escaped, IDCANCEL) << "Escape closed it";
    ASSERT_EQ(calls.size(), 2u);
    // The page opened is not the address on the button: the link adds a file name, and the mail
    // link adds a subject.
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"http://hollow.example/nav-files.html"});
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"mailto:ida@hollow.example?Subject=[Ondelle]"});

    // A second run on the same dialog also shows that the box can be opened again after Escape.
    EXPECT_EQ(RunAbout(dlg, [&](QWidget* box) { QTest::mouseClick(ButtonNamed(box, "OK"), Qt::LeftButton); }), IDOK);
    // The total still holds the two link calls from the first run, so 2 means that nothing was
    // added.
    EXPECT_EQ(opener.Calls().size(), 2u) << "OK opens nothing";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(PlayerWindow, HelpOpensThePageOfTheFolderThePlayerWorksIn) {
    StandInOpener opener;
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // The player started here; help follows the folder it is in when asked, whatever its name.
    const std::filesystem::path other = m_dir.Path() / "my \"music\"; it's 'here'";
    std::filesystem::create_directories(other / "help");
    std::FILE* page = std::fopen((other / "help/help.html").c_str(), "w");
    ASSERT_TRUE(page);
    std::fclose(page);
    // Changed only after the dialog exists, so a folder remembered from the start would give the
    // wrong page.
    std::filesystem::current_path(other);
    dlg.SendMessageToWindow({MessageKind::Command, IDC_HELP, BN_CLICKED});
    const std::vector<OpenerCall> calls = opener.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    // The path must arrive as one argument with its spaces, quotes and semicolon intact. Passing
    // it through a shell without quoting would split or alter it.
    EXPECT_EQ(calls[0].args, std::vector<std::string>{other.string() + "/help/help.html"});
    EXPECT_TRUE(m_boxes.size() == 2u) << "no message of its own, only the two of the first start";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(PlayerWindow, HelpWithoutAPageInTheFolderOpensTheInstalledOne) {
    StandInOpener opener;
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // Started from a shell in a folder of music: no help/ there.
    dlg.SendMessageToWindow({MessageKind::Command, IDC_HELP, BN_CLICKED});
    const std::vector<OpenerCall> calls = opener.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    // canonical resolves the ".." and any links, and throws if the page does not exist, so this
    // test needs the help page in place relative to the test program.
    const std::filesystem::path installed =
        std::filesystem::canonical(std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
                                   "../share/ondelle/help/help.html");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{installed.string()});
    dlg.EndDialog(IDCANCEL);
}

TEST_F(PlayerWindow, AboutBoxTextsFitTheirControls) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    int checked = 0;
    RunAbout(dlg, [&](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // Labels without text cannot be cut, and counting them would upset the total of six
            // below.
            if (label->text().isEmpty()) continue;
            ++checked;
            // Compares the text's width in the label's own font with the width the template gave
            // it, so the result depends on the font in use.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString() << " is cut: " << label->fontMetrics().horizontalAdvance(label->text()) << " > " << label->width();
        }
        // A push button's frame and margins take some pixels of its width.
        const int frame = 2 * (box->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                               box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            ++checked;
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + frame, button->width())
                << button->text().toStdString() << " is cut: " << button->fontMetrics().horizontalAdvance(button->text()) << " > " << button->width();
        }
    });
    // Without this count, a box in which no controls were found would pass, because the loops
    // would check nothing.
    EXPECT_EQ(checked, 6) << "three texts and three buttons";
    dlg.EndDialog(IDCANCEL);
}
