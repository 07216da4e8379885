// The player on the desktop: its command line, and the working folder the desktop menu gives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <sys/wait.h>

#include "player/desktop/command_line.h"
#include "player/desktop/working_folder.h"
#include "player_fixture.h"
#include "tests/support/process.h"

namespace fs = std::filesystem;
using testwav::ReadFile;
using testwav::WriteFile;

namespace {

// While it lives, an environment variable holds another value (null: unset).
class ScopedEnv {
public:
    // The old value is saved before the change, so nested or successive guards on one variable
    // each put back what they found.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        // Copied at once, because the pointer from getenv may no longer hold the old text after
        // the setenv or unsetenv below.
        if (old) m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests here pass string
    // literals.
    const char* m_name;
    // Tells a variable that was unset from one that was set to an empty string; m_old is empty in
    // both cases.
    bool m_had = false;
    std::string m_old;
};

}  // namespace

TEST(PlayerCommandLine, ReadsOptionsAndMakesEveryPathFull) {
    testwav::TempDir dir;
    const testwav::CurrentFolder here(dir.Path());
    // Read after the switch and from the process itself, so the expected paths start with the same
    // text the parser gets when it asks for the current folder.
    const std::string cwd = fs::current_path().string();
    // The rows fill these fields by position, so a new field belongs at the end. The flags run
    // help, version, dataFolder, error, newInstance: the row for --new-instance needs four times
    // false before its true.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> paths;
        bool help = false, version = false, dataFolder = false;
        bool error = false;
        bool newInstance = false;
    };
    const Case cases[] = {
        {{}, {}},
        {{"a b.wav", "/abs/x.wav"}, {cwd + "/a b.wav", "/abs/x.wav"}},
        // "." and a trailing slash read as a drop gives them; ".." is kept, it may go through a link.
        {{"./music/", "sub/./t.wav", "../up.wav"}, {cwd + "/music", cwd + "/sub/t.wav", cwd + "/../up.wav"}},
        {{"--data-folder", "t.wav"}, {cwd + "/t.wav"}, false, false, true},
        {{"t.wav", "--new-instance"}, {cwd + "/t.wav"}, false, false, false, false, true},
        {{"-h"}, {}, true},
        {{"--help"}, {}, true},
        {{"--version"}, {}, false, true},
        // After "--" everything is a file, even one named like an option; "-" alone is a file too.
        {{"--", "--help", "-x"}, {cwd + "/--help", cwd + "/-x"}},
        {{"-"}, {cwd + "/-"}},
        {{"t.wav", "--bogus"}, {}, false, false, false, true},
        {{"-x"}, {}, false, false, false, true},
    };
    for (const Case& c : cases) {
        const PlayerCommandLine line = ParsePlayerCommandLine(c.args);
        std::string shown;
        // Brackets keep arguments apart in a failure message: one argument with a space shows as
        // [a b.wav], two would show as [a] [b.wav].
        for (const std::string& a : c.args) shown += "[" + a + "] ";
        EXPECT_EQ(!line.error.empty(), c.error) << shown << line.error;
        // A row that expects an error says nothing about the other fields, so "t.wav --bogus" does
        // not settle what happens to t.wav.
        if (c.error) continue;
        EXPECT_EQ(line.paths, c.paths) << shown;
        EXPECT_EQ(line.help, c.help) << shown;
        EXPECT_EQ(line.version, c.version) << shown;
        EXPECT_EQ(line.dataFolder, c.dataFolder) << shown;
        EXPECT_EQ(line.newInstance, c.newInstance) << shown;
    }
}

TEST(PlayerCommandLine, HelpVersionAndUnknownOptionsAnswerWithoutAWindow) {
    // Should the player start its window after all, it fails at once instead of waiting for a user.
    const ScopedEnv platform("QT_QPA_PLATFORM", "no-such-platform");
    const testsupport::ProcessResult help = testsupport::Run({ONDELLE_PATH, "--help"});
    const testsupport::ProcessResult shortHelp = testsupport::Run({ONDELLE_PATH, "-h"});
    const testsupport::ProcessResult version = testsupport::Run({ONDELLE_PATH, "--version"});
    const testsupport::ProcessResult unknown = testsupport::Run({ONDELLE_PATH, "--bogus", "a.wav"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_TRUE(help.out.starts_with("usage: ondelle [--data-folder] [--new-instance] [FILE-OR-FOLDER...]\n")) << help.out;
    EXPECT_EQ(shortHelp.out, help.out);
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "ondelle 1.1\n");
    // The joined text is empty only if both runs wrote nothing to standard error.
    EXPECT_EQ(help.err + version.err, "");
    // Wrong usage exits with 2, while output that cannot be written exits with 1, so a calling
    // script can tell them apart.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_TRUE(unknown.err.starts_with("ondelle: unknown option '--bogus'\nusage: ondelle")) << unknown.err;
    // On Linux /dev/full opens normally but refuses every write with ENOSPC. Buffered output may
    // meet that error only when it is flushed, so the exit code has to take the flush into
    // account.
    const testsupport::ProcessResult full = testsupport::Run({ONDELLE_PATH, "--version"}, "/dev/full");
    EXPECT_EQ(full.exitCode, 1) << "a version that could not be written is no success";
    EXPECT_EQ(full.err, "ondelle: cannot write to standard output: No space left on device\n");
}

TEST_F(PlayerWindow, FilesNamedOnTheCommandLineAreDroppedOnTheWindowOnceItShows) {
    WriteFile(m_dir.Path() / "default.alb", "/music/kept.wav\n");
    WriteFile(m_dir.Path() / "one.wav", "");
    std::filesystem::create_directory(m_dir.Path() / "a folder");
    WriteFile(m_dir.Path() / "a folder" / "inner.wav", "");
    CPlayerDlg dlg;
    // The relative names are resolved here, against the folder current at parsing, and are handed
    // over before Create, which brings up the window.
    dlg.SetStartFiles(ParsePlayerCommandLine({"one.wav", "a folder"}).paths);
    std::vector<std::string> listed;
    // Set up before any event runs, since the editor is modal and opens from inside the event
    // loop. The callback only reads the list and presses no button.
    testsupport::NextModal editor([&](QWidget* window) {
        if (auto* list = window->findChild<QListWidget*>())
            for (int i = 0; i < list->count(); ++i) listed.push_back(list->item(i)->text().toStdString());
    });
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(editor.Seen()) << "the window is up and its album loaded before the drop arrives";
    // The wait runs the event loop, which is what lets the postponed drop arrive; Create alone
    // returned without it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.Seen(); }, 1000)) << "the Playlist Editor opened with the drop";
    // Named paths are made absolute; a named folder is walked.
    const std::string here = std::filesystem::current_path().string();
    // The order is not that of the command line: one.wav was named first but is listed last, after
    // the file from the folder.
    EXPECT_EQ(listed, (std::vector<std::string>{"/music/kept.wav", here + "/a folder/inner.wav", here + "/one.wav"}));
    EXPECT_EQ(ReadFile(m_dir.Path() / "default.alb"), "/music/kept.wav\n") << "Cancel kept the album";
    dlg.EndDialog(IDCANCEL);
}

TEST(PlayerWorkingFolder, TheDataFolderIsMadeOnFirstUseWithTheHelpPageAndKeptAfter) {
    testwav::TempDir dir;
    const testwav::CurrentFolder start(dir.Path());
    const fs::path shipped = dir.Path() / "shipped.html";
    WriteFile(shipped, "<p>shipped</p>");
    const fs::path data = dir.Path() / "data home";
    // Neither this folder nor the one below it exists yet, so the first call has to make both
    // levels.
    const ScopedEnv xdg("XDG_DATA_HOME", data.c_str());

    ASSERT_TRUE(EnterPlayerDataFolder(shipped.string()));
    EXPECT_EQ(fs::current_path(), data / "ondelle");
    EXPECT_EQ(ReadFile(data / "ondelle/help/help.html"), "<p>shipped</p>");

    // The user's own page stays; a shipped page that is missing keeps no one out.
    WriteFile(data / "ondelle/help/help.html", "<p>mine</p>");
    fs::current_path(dir.Path());
    ASSERT_TRUE(EnterPlayerDataFolder(shipped.string()));
    EXPECT_EQ(ReadFile(data / "ondelle/help/help.html"), "<p>mine</p>");
    fs::remove(data / "ondelle/help/help.html");
    // Stepping out first gives the last check its meaning: otherwise the process would already
    // stand in the data folder, whether or not the call moved it.
    fs::current_path(dir.Path());
    EXPECT_TRUE(EnterPlayerDataFolder((dir.Path() / "gone.html").string()));
    EXPECT_EQ(fs::current_path(), data / "ondelle");
}

TEST(PlayerWorkingFolder, AFolderMadeOnFirstUseHoldsEmptyDataFilesAFolderThereIsLeftAsItIs) {
    testwav::TempDir dir;
    const testwav::CurrentFolder start(dir.Path());
    const fs::path data = dir.Path() / "data";
    const ScopedEnv xdg("XDG_DATA_HOME", data.c_str());
    // The page named here does not exist, so the two empty files cannot depend on a help page
    // being copied.
    ASSERT_TRUE(EnterPlayerDataFolder((dir.Path() / "gone.html").string()));
    EXPECT_EQ(ReadFile(data / "ondelle/default.alb"), "");
    EXPECT_EQ(ReadFile(data / "ondelle/default.dic"), "");

    // A folder the user already has is theirs: what it lacks is said by the player, not made here.
    fs::remove(data / "ondelle/default.alb");
    // Unlike the empty file from the first call, this one has content, so a second call that wrote
    // it afresh would show.
    WriteFile(data / "ondelle/default.dic", "a.wav\nA\n");
    fs::current_path(dir.Path());
    ASSERT_TRUE(EnterPlayerDataFolder((dir.Path() / "gone.html").string()));
    EXPECT_FALSE(fs::exists(data / "ondelle/default.alb"));
    EXPECT_EQ(ReadFile(data / "ondelle/default.dic"), "a.wav\nA\n");
}

TEST(PlayerWorkingFolder, ANewerInstalledPageReplacesTheCopyAnEditedCopyStays) {
    testwav::TempDir dir;
    const testwav::CurrentFolder start(dir.Path());
    const fs::path shipped = dir.Path() / "shipped.html";
    const fs::path copy = dir.Path() / "data/ondelle/help/help.html";
    const ScopedEnv xdg("XDG_DATA_HOME", (dir.Path() / "data").c_str());
    // Fixed times replace waiting: page 1.0 is 48 hours old, page 1.1 is 24, and the copies are
    // made now. If times are compared, a copy stamped now would look newer than 1.1 and block it;
    // one that keeps its page's time, 48 hours back, is replaced.
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(48);
    WriteFile(shipped, "<p>1.0</p>");
    // Set after the write, because writing stamps the file with the present time.
    fs::last_write_time(shipped, then);
    ASSERT_TRUE(EnterPlayerDataFolder(shipped.string()));
    ASSERT_EQ(ReadFile(copy), "<p>1.0</p>");

    // An upgrade brings a newer page.
    WriteFile(shipped, "<p>1.1</p>");
    fs::last_write_time(shipped, then + std::chrono::hours(24));
    ASSERT_TRUE(EnterPlayerDataFolder(shipped.string()));
    EXPECT_EQ(ReadFile(copy), "<p>1.1</p>");
    ASSERT_TRUE(EnterPlayerDataFolder(shipped.string()));
    EXPECT_EQ(ReadFile(copy), "<p>1.1</p>") << "the same page again is no change";

    // The user's own edit is newer than any page installed before it.
    WriteFile(copy, "<p>mine</p>");
    ASSERT_TRUE(EnterPlayerDataFolder(shipped.string()));
    EXPECT_EQ(ReadFile(copy), "<p>mine</p>");
}

TEST(PlayerWorkingFolder, AFolderThatCannotBeMadeLeavesThePlayerWhereItWas) {
    testwav::TempDir dir;
    const testwav::CurrentFolder start(dir.Path());
    WriteFile(dir.Path() / "not a folder", "");
    // A plain file stands where the base folder should be, so making a folder below it fails even
    // for root, whom missing permissions would not stop.
    const ScopedEnv xdg("XDG_DATA_HOME", (dir.Path() / "not a folder").c_str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EnterPlayerDataFolder((dir.Path() / "shipped.html").string()));
    // Ends the capture before the checks, so that their own failure messages reach the real
    // standard error.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::current_path(), dir.Path());
    EXPECT_NE(said.find("not a folder/ondelle"), std::string::npos) << said;
}

TEST(PlayerWorkingFolder, StartedAsTheDesktopMenuStartsItThePlayerWorksInItsDataFolder) {
    testwav::TempDir dir;
    const fs::path data = dir.Path() / "data";
    const fs::path home = dir.Path() / "home";
    const std::string shipped = ReadFile(ONDELLE_HELP_PAGE);
    const fs::path copied = data / "ondelle/help/help.html";
    // Going through env sets the variables for the child alone. Since env replaces itself with the
    // player, the returned process id is the player's own and can be signalled and waited for.
    const pid_t player = testsupport::Start(
        {"env", "XDG_DATA_HOME=" + data.string(), "HOME=" + home.string(), "XDG_CONFIG_HOME=" + home.string(),
         "QT_QPA_PLATFORM=offscreen", ONDELLE_PATH, "--data-folder", "--new-instance"});
    // Must stop the test here: kill with -1 would signal every process the user may signal, and
    // with 0 the test's own process group.
    ASSERT_GT(player, 0);
    // The player runs until its Close button is pressed: once it has set up its folder, it is
    // stopped from outside.
    const bool setUp = QTest::qWaitFor([&] { return fs::exists(copied) && ReadFile(copied) == shipped; }, 10000);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs and its process id once it has ended.
    EXPECT_EQ(waitpid(player, &status, WNOHANG), 0) << "still running once its folder is set up";
    kill(player, SIGTERM);
    testsupport::WaitFor(player);
    // Checked only now, and the result kept until here, so a player that never set up its folder
    // is still stopped and waited for.
    EXPECT_TRUE(setUp) << "the shipped page, copied";
    // The settings would go below XDG_CONFIG_HOME, which points to this folder; SIGTERM ended the
    // player without its Close button.
    EXPECT_FALSE(fs::exists(home / "Hollowmere")) << "nothing stored before Close";
}
