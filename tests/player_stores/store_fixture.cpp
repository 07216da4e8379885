/*
 * Gives each test a current folder of its own and, for the death tests, a way to spoil that folder
 * and to print message boxes from the child process. SetUp remembers the old current folder and
 * moves into the temporary one; TearDown must move back, since a process has one current folder
 * for all its tests. MakeUncreatable runs between SetUp and the load under test, and
 * PrintMessageBoxes inside the child, where its output goes to stderr for the parent to match.
 */
#include "store_fixture.h"

#include <QApplication>
#include <cstdio>
#include <sstream>

#include <sys/stat.h>

#include "platform/ui_hooks.h"

void StoreTest::SetUp() {
    m_oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
}

void StoreTest::TearDown() {
    std::filesystem::current_path(m_oldCwd);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor stayed up";
}

std::vector<std::string> StoreTest::Texts() const { return m_boxes.Texts(); }

void PrintMessageBoxes() {
    // A death test's child ends with the test: the hook need not be put back.
    ExchangeHook(MessageBoxHook([](const MessageBoxRequest& request) {
        std::string line;
        for (const char c : request.text) line += c == '\n' ? std::string("<LF>") : std::string(1, c);
        std::fprintf(stderr, "[box] %s\n", line.c_str());
        return IDOK;
    }));
}

void MakeUncreatable(Uncreatable how, const std::string& fileName, const std::filesystem::path& folder) {
    switch (how) {
        case Uncreatable::FolderOfThatName:
            std::filesystem::create_directory(folder / fileName);
            break;
        case Uncreatable::CurrentFolderRemoved:
            std::filesystem::remove_all(folder);  // stays the current folder, with no way to add to it
            break;
        case Uncreatable::FifoOfThatName:
            // A fatal assertion here leaves only this function; the caller goes on.
            ASSERT_EQ(::mkfifo((folder / fileName).c_str(), 0600), 0);
            break;
    }
}

void PrintTo(Uncreatable how, std::ostream* out) {
    switch (how) {
        case Uncreatable::FolderOfThatName: *out << "FolderOfThatName"; break;
        case Uncreatable::CurrentFolderRemoved: *out << "CurrentFolderRemoved"; break;
        case Uncreatable::FifoOfThatName: *out << "FifoOfThatName"; break;
    }
}

std::string UncreatableName(const ::testing::TestParamInfo<Uncreatable>& info) {
    std::ostringstream name;
    PrintTo(info.param, &name);
    return name.str();
}
