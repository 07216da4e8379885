#pragma once
// The editors' tests run in a folder of their own, where the data files are, and answer the
// message boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/controls/list_box.h"
#include "platform/dialog.h"
#include "platform/drop.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/wav_builder.h"

class EditorTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor stayed up";
    }

    std::string Path(const std::string& relative) const { return (m_dir.Path() / relative).string(); }
    // A file (and its folders) under the test's folder; its full path.
    std::string Make(const std::string& relative) const {
        const std::filesystem::path path = m_dir.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        testwav::WriteFile(path, "x");
        return path.string();
    }
    std::string Read(const std::string& name) const { return testwav::ReadFile(m_dir.Path() / name); }
    void Write(const std::string& name, const std::string& bytes) const { m_dir.Write(name, bytes); }

    // Files dropped from the shell onto the dialog's window; returns whether the drop was released.
    static bool Drop(CDialog& dialog, const std::vector<std::string>& paths) {
        DropFiles drop{paths};
        dialog.SendMessageToWindow({MessageKind::DropFiles, 0, 0, &drop});
        return drop.finished;
    }
    static void Click(CDialog& dialog, int id) { dialog.SendMessageToWindow({MessageKind::Command, id, BN_CLICKED}); }
    static QListWidget* Widget(const CListBox& list) { return qobject_cast<QListWidget*>(list.Widget()); }
    static std::vector<std::string> Items(const CListBox& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
        return items;
    }

    testwav::TempDir m_dir;
    testwav::CurrentFolder m_cwd{m_dir.Path()};
    MessageBoxRecorder m_boxes;
};
