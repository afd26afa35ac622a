// The input files of the benchmarks: made once in a folder of the
// benchmark's own under the system's temporary folder, read again by later
// runs (and by the run under callgrind, which must not count their making).
// With them the marks between which bench/instruction_cost.sh counts
// (CALLGRIND_TOGGLE_COLLECT, nothing where valgrind's header is missing).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace kvx::bench {

inline std::filesystem::path BenchFolder(const std::filesystem::path& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(folder);
  return folder;
}

// The file `path`, written by `make` (given the open stream) when it is not
// there yet, its folder made.
template <class TMake>
std::string BenchFile(const std::filesystem::path& path, TMake&& make) {
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    make(out);
  }
  return path.string();
}

}  // namespace kvx::bench
