#pragma once
// A test that reads what the code under test logged: the lines go to `log` instead of
// stderr from SetUp to TearDown. A fixture deriving from this calls both where its
// capture should begin and end.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/LogCapture.h"

namespace testsupport {

class CapturedLogTest : public ::testing::Test {
protected:
    void SetUp() override { m_capture.emplace(log); }
    void TearDown() override { m_capture.reset(); }
    std::string log;

private:
    std::optional<LogCapture> m_capture;
};

}  // namespace testsupport
