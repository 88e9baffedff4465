#pragma once
// A test that reads what the code under test logged: the lines go to `log` instead of
// stderr while the test runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"

namespace testsupport {

class CapturedLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(&log);
    }
    void TearDown() override {
        engine::setLogCapture(nullptr);
        engine::setLogToStderr(true);
    }
    std::string log;
};

}  // namespace testsupport
