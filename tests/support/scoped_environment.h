// Environment variables set or unset for the lifetime of the object and put
// back as they were when it ends, the last change first. A test or fixture
// that changes the environment holds one: the guard every test passes
// (global_state_guard.cpp) fails a test that leaves a variable changed.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvx::test {

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  // One variable set for the lifetime of the object.
  ScopedEnvironment(const std::string& name, const std::string& value) { Set(name, value); }
  ~ScopedEnvironment() {
    for (auto change = before_.rbegin(); change != before_.rend(); ++change) {
      if (change->second) {
        setenv(change->first.c_str(), change->second->c_str(), 1);
      } else {
        unsetenv(change->first.c_str());
      }
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  void Set(const std::string& name, const std::string& value) {
    Remember(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Remember(name);
    unsetenv(name.c_str());
  }

 private:
  void Remember(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    before_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> before_;
};

}  // namespace kvx::test
