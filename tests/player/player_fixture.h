#pragma once
// The player's tests run in a folder of their own, with an empty profile, answering message boxes.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTest>
#include <QVariant>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "window/player_dlg.h"
#include "skin/skin_layout.h"
#include "message_box_recorder.h"
#include "wav_builder.h"

class PlayerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.Path());
        Profile().clear();
    }
    void TearDown() override {
        Profile().clear();
        std::filesystem::current_path(m_previous);
    }
    static QSettings& Profile() {
        static QSettings settings("Hollowmere", "Ondelle");
        settings.sync();
        return settings;
    }
    static void Store(const char* key, int value) {
        Profile().setValue(QString("Settings/") + key, value);
        Profile().sync();
    }
    static QVariant Stored(const char* key) {
        QSettings fresh("Hollowmere", "Ondelle");
        return fresh.value(QString("Settings/") + key);
    }
    // Runs the event loop until the media window's last open has finished.
    static bool WaitForOpen(CPlayerDlg& dlg, int ms = 6000) {
        return QTest::qWaitFor([&] { return !dlg.m_hMediaWnd.IsOpening(); }, ms);
    }
    static std::vector<int> LitButtons(CPlayerDlg& dlg) {
        std::vector<int> lit;
        for (size_t i = 0; i < dlg.m_buttons.size(); ++i)
            if (dlg.m_buttons[i].IsLit()) lit.push_back(kSkinButtons[i].id);
        std::sort(lit.begin(), lit.end());
        return lit;
    }

    testwav::TempDir m_dir;
    std::filesystem::path m_previous;
    MessageBoxRecorder m_boxes;
};

