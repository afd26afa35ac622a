// The guard every test passes (global_state_guard.cpp, linked into every
// test program and installed there by itself): it puts the program's
// process-wide state back after each test and fails a test that leaves the
// umask, the C library's locale or an environment variable changed.
#pragma once

#include <gtest/gtest.h>

#include <memory>

namespace kvx::test {

// A guard of its own, not installed: for the test of the guard, which
// calls its OnTestStart and OnTestEnd around a change.
std::unique_ptr<::testing::TestEventListener> MakeGlobalStateGuard();

}  // namespace kvx::test
