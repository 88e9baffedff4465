#pragma once
// Points the resource root at the tile map fixtures and captures the log for the length of
// a test; the shared FileUtils and log state are put back afterwards.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"

class TileMapFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& fu = engine::FileUtils::getInstance();
        m_roots = fu.getResourceRoots();
        m_search = fu.getSearchPaths();
        fu.setResourceRoots({PAVIX_TEST_FIXTURES "/tilemap"});
        fu.setSearchPaths({});
        m_logCapture.emplace(logText);
    }
    void TearDown() override {
        m_logCapture.reset();
        auto& fu = engine::FileUtils::getInstance();
        fu.setResourceRoots(m_roots);
        fu.setSearchPaths(m_search);
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::string::size_type start = 0, end;
        while ((end = logText.find('\n', start)) != std::string::npos) {
            lines.push_back(logText.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    std::string logText;

private:
    std::vector<std::string> m_roots;
    std::vector<std::string> m_search;
    std::optional<testsupport::LogCapture> m_logCapture;
};
