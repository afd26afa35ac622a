// Shell commands the tests run.
#pragma once

#include <cstdio>
#include <string>

namespace kvx::test {

// A text as one word of a POSIX shell command, whatever it holds (blanks,
// quotes, letters beyond ASCII: a checkout's path may hold any of them): in
// single quotes, each single quote in it closed, escaped and opened again.
inline std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (const char c : text) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

// Runs `command` in a shell and gives back what it printed on its standard
// output, byte for byte; `status` is its exit status as pclose gives it (-1
// where it could not be started).
inline std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  status = pclose(pipe);
  return output;
}

}  // namespace kvx::test
