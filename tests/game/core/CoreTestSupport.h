#pragma once
// Every core test starts from an empty settings store in a file of its own, the registry at
// its program-start values, no hooks attached and a fake clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/CoreServices.h"
#include "core/GameClock.h"
#include "core/Goods.h"
#include "core/GoodsScreens.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "core/mSave.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "support/LogCapture.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() /
              ("pavix-core-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        settingsPath = (dir / "settings").string();
        engine::SettingsStore::getInstance().open(settingsPath);
        mData::restoreInitialValues();
        resetCoreServices();
        resetGoodsScreens();
        g_payCode.clear();
        mMath::seed(mMath::kDefaultSeed);
        GameClock::setSource([this] { return clock; });
        m_logCapture.emplace(logText);
    }

    void TearDown() override {
        GameClock::setSource({});
        resetCoreServices();
        resetGoodsScreens();
        g_payCode.clear();
        mData::restoreInitialValues();
        m_logCapture.reset();
        engine::SettingsStore::getInstance().clear();
        std::filesystem::remove_all(dir);
    }

    // What a new launch would find: the store as last committed, the registry fresh.
    void relaunch() {
        engine::SettingsStore::getInstance().open(settingsPath);
        mData::restoreInitialValues();
    }

    // Reads a key as it stands on storage, ignoring uncommitted writes.
    std::string committedString(const std::string& key) {
        engine::SettingsStore probe;
        probe.open(settingsPath);
        const std::string stored = probe.getStringForKey(mSave::encode(key));
        return stored.empty() ? std::string() : mSave::decode(stored);
    }

    bool logged(const std::string& text) const { return logText.find(text) != std::string::npos; }

    int clock = 1'700'000'000;
    std::filesystem::path dir;
    std::string settingsPath;
    std::string logText;

private:
    std::optional<testsupport::LogCapture> m_logCapture;
};
