// The desktop runs of a test program (kvx_locale_runs in
// cmake/KvxHelpers.cmake) share its tests out among four desktops. Each
// test goes to the desktop its full name ("Suite.Test", for a
// parameterised test "Prefix/Suite.Test/3") gives: a stable hash of the
// name modulo the number of desktops. A test therefore keeps its desktop
// when tests are added, removed or renamed around it, which dealing the
// tests out in turn (GoogleTest's sharding) did not.
//
// The run names its share in the environment, KVX_TEST_DESKTOP_SHARE=k/n
// (the k-th of n desktops, from 0); the test mains call
// KeepThisDesktopsShareOfTheTests after InitGoogleTest, which narrows the
// filter the run was given to the tests of that share.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kvx::test {

// The desktop (0 .. desktops - 1) of the test named `fullName`: the 64-bit
// FNV-1a hash of its bytes modulo `desktops`.
inline int DesktopOfTest(std::string_view fullName, int desktops) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char ch : fullName) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 1099511628211ULL;
  }
  return static_cast<int>(hash % static_cast<std::uint64_t>(desktops));
}

// Whether `name` matches a GoogleTest filter pattern ('*' any text, '?' any
// one character).
inline bool MatchesTestPattern(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, starAt = std::string_view::npos, nameAtStar = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      nameAtStar = n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++nameAtStar;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Whether `name` passes a GoogleTest filter: one of its positive patterns
// (all when only negative ones are given) and none of the negative ones
// after a '-'.
inline bool PassesTestFilter(std::string_view name, std::string_view filter) {
  const auto matchesOne = [name](std::string_view patterns) {
    while (true) {
      const std::size_t colon = patterns.find(':');
      if (MatchesTestPattern(name, patterns.substr(0, colon))) return true;
      if (colon == std::string_view::npos) return false;
      patterns.remove_prefix(colon + 1);
    }
  };
  const std::size_t minus = filter.find('-');
  const std::string_view positive = filter.substr(0, minus);
  if (!matchesOne(positive.empty() && minus != std::string_view::npos ? std::string_view("*") : positive)) {
    return false;
  }
  return minus == std::string_view::npos || !matchesOne(filter.substr(minus + 1));
}

// Narrows the run to its desktop's share of the tests (see above) when
// KVX_TEST_DESKTOP_SHARE is set: the filter becomes the list of the tests
// that pass the filter given and belong to this desktop. A share that
// cannot be read stops the program.
inline void KeepThisDesktopsShareOfTheTests() {
  const char* share = std::getenv("KVX_TEST_DESKTOP_SHARE");
  if (share == nullptr) return;
  const std::string_view text(share);
  int desktop = -1, desktops = 0;
  const std::size_t slash = text.find('/');
  const bool read =
      slash != std::string_view::npos &&
      std::from_chars(text.data(), text.data() + slash, desktop).ptr == text.data() + slash &&
      std::from_chars(text.data() + slash + 1, text.data() + text.size(), desktops).ptr == text.data() + text.size();
  if (!read || desktops < 1 || desktop < 0 || desktop >= desktops) {
    std::fprintf(stderr, "KVX_TEST_DESKTOP_SHARE=%s: expected k/n, 0 <= k < n\n", share);
    std::exit(2);
  }
  const std::string given = GTEST_FLAG_GET(filter);
  std::string kept;
  int total = 0, ours = 0;
  const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < tests.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *tests.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
      if (!PassesTestFilter(name, given)) continue;
      ++total;
      if (DesktopOfTest(name, desktops) != desktop) continue;
      ++ours;
      if (!kept.empty()) kept += ':';
      kept += name;
    }
  }
  std::printf("Desktop share %d/%d: %d of the %d tests of the filter \"%s\"\n", desktop, desktops, ours, total,
              given.c_str());
  // An empty filter matches no test.
  GTEST_FLAG_SET(filter, kept);
}

}  // namespace kvx::test
