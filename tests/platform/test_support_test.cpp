// The support code every test program runs on: the guard every test passes
// (tests/support/global_state_guard.cpp), and the share of the tests each
// desktop run takes (tests/support/desktop_share.h).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "support/desktop_share.h"
#include "support/global_state_guard.h"

namespace kvx {
namespace {

using ::testing::ScopedFakeTestPartResultReporter;
using ::testing::TestPartResultArray;

// A test that leaves the umask, the C library's locale or an environment
// variable changed fails, named with what it left, and the setting is put
// back for the tests after it.
TEST(GlobalStateGuard, FailsTheTestThatLeavesAProcessSettingBehindAndPutsItBack) {
  const ::testing::TestInfo& self = *::testing::UnitTest::GetInstance()->current_test_info();
  const auto umaskNow = [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
  };
  const auto localeNow = [] { return std::string(std::setlocale(LC_ALL, nullptr)); };
  const auto variableNow = [] {
    const char* value = std::getenv("KVX_LEFT_BEHIND");
    return std::string(value != nullptr ? value : "(unset)");
  };
  const mode_t mask = umaskNow();
  const std::string locale = localeNow(), variable = variableNow();
  // The time category to a locale every system has, other than the one now.
  const char* otherTime = std::strcmp(std::setlocale(LC_TIME, nullptr), "C") == 0 ? "C.UTF-8" : "C";

  struct TLeftBehind {
    const char* Named;  // in the failure
    std::function<void()> Change;
  };
  for (const TLeftBehind& left :
       {TLeftBehind{"the umask is ", [mask] { ::umask(mask == 077 ? 027 : 077); }},
        TLeftBehind{"the C library's locale (setlocale)", [otherTime] { std::setlocale(LC_TIME, otherTime); }},
        TLeftBehind{"the environment variable KVX_LEFT_BEHIND is \"1\", unset before",
                    [] { setenv("KVX_LEFT_BEHIND", "1", 1); }}}) {
    SCOPED_TRACE(left.Named);
    const auto guard = test::MakeGlobalStateGuard();
    TestPartResultArray failures;
    {
      ScopedFakeTestPartResultReporter reporter(ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                &failures);
      guard->OnTestStart(self);
      left.Change();
      guard->OnTestEnd(self);
    }
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(message.find(left.Named), std::string::npos) << message;
    EXPECT_NE(message.find(std::string("The test ") + self.test_suite_name() + "." + self.name()), std::string::npos)
        << message;
    EXPECT_EQ(umaskNow(), mask);
    EXPECT_EQ(localeNow(), locale);
    EXPECT_EQ(variableNow(), variable);
  }
}

// A desktop run keeps the tests its filter passes as GoogleTest would pass
// them, each under one desktop by its name alone.
TEST(DesktopShare, TheFilterPassesWhatGoogleTestWouldAndEachTestKeepsItsDesktop) {
  struct TCase {
    const char* Name;
    const char* Filter;
    bool Passes;
  };
  for (const TCase& c :
       {TCase{"MenuWalk.Everything", "-MenuWalk.*:HelpGuide.*", false},
        TCase{"MenuWalker.Everything", "-MenuWalk.*:HelpGuide.*", true}, TCase{"Prefix/Suite.Test/3", "*", true},
        TCase{"BoxNumbers.Egypt", "BoxNumbers.*", true}, TCase{"Box.Numbers", "BoxNumbers.*", false},
        TCase{"A.B", "A.?", true}, TCase{"A.BC", "A.?", false}, TCase{"C.E", "A.B:C.*-C.D", true},
        TCase{"C.D", "A.B:C.*-C.D", false}, TCase{"A.B", "", false}, TCase{"a.b.c", "*.*.c", true}}) {
    EXPECT_EQ(test::PassesTestFilter(c.Name, c.Filter), c.Passes) << c.Name << " with " << c.Filter;
  }
  // The desktop of a name is fixed by the name alone: the 64-bit FNV-1a
  // hash, here its published offset basis and test vector for "a".
  EXPECT_EQ(test::DesktopOfTest("", 4), 14695981039346656037ULL % 4);
  EXPECT_EQ(test::DesktopOfTest("a", 4), 0xaf63dc4c8601ec8cULL % 4);
}

}  // namespace
}  // namespace kvx
