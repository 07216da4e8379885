#pragma once
// Each test runs in a fresh current folder, where the stores find their files, and records the
// message boxes they show.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/wav_builder.h"

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Read(const std::string& name) const { return testwav::ReadFile(m_dir.Path() / name); }
    void Write(const std::string& name, const std::string& bytes) const { m_dir.Write(name, bytes); }
    std::vector<std::string> FolderNames() const { return m_dir.Names(); }
    std::vector<std::string> Texts() const;

    testwav::TempDir m_dir;
    MessageBoxRecorder m_boxes;

private:
    std::filesystem::path m_oldCwd;
};

// In a death test's child: each message box printed to stderr as "[box] text" with its line
// feeds as "<LF>", so that the parent can match them in order.
void PrintMessageBoxes();

using testsupport::FileSizeLimit;

// The ways to make a data file impossible to create, root or not. A FIFO is also one that must
// never be waited on: nothing writes to it.
enum class Uncreatable { FolderOfThatName, CurrentFolderRemoved, FifoOfThatName };
void MakeUncreatable(Uncreatable how, const std::string& fileName, const std::filesystem::path& folder);
void PrintTo(Uncreatable how, std::ostream* out);
std::string UncreatableName(const ::testing::TestParamInfo<Uncreatable>& info);
