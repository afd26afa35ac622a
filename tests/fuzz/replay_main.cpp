// The main of a fuzz target in the test build (g++, the sanitizers of the
// tests, no fuzzing engine): runs the target's entry point on every seed of
// its folder, the inputs that once broke it among them, then on a fixed
// number of inputs mutated from them by a fixed random seed, so that the
// same tree gives the same run.
//
//   replay_<name> <seed folder> <mutations> <random seed>
//
// A broken promise or a sanitizer's report ends the process with a failure,
// naming the input: the seed's file, or the mutation's number (written to
// the scratch file "replay_<name>.input" in the working folder before it is
// run, so that the input that broke the target can be run again by itself).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

using TInput = std::vector<std::uint8_t>;

TInput ReadInput(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return TInput(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Values the readers' checks tend to hang on: limits of bytes and words,
// digits, separators, line ends.
constexpr std::uint8_t kInteresting[] = {0,   1,   0x7f, 0x80, 0xff, '0', '9', '-', '+', '.', ',',
                                         ';', ' ', '\t', '\r', '\n', '"', 'e', 'E', ':', '/', 0xc3};

// One to four changes of the kinds a fuzzing engine makes: a bit flipped,
// a byte replaced, inserted or removed, a run removed or repeated, a piece
// of another seed put in.
TInput Mutate(const TInput& from, const std::vector<TInput>& seeds, std::mt19937_64& random) {
  TInput input = from;
  const auto below = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
  const std::size_t changes = 1 + below(4);
  for (std::size_t c = 0; c < changes; ++c) {
    const std::size_t at = below(input.size() + 1);
    switch (below(7)) {
      case 0:
        if (at < input.size()) input[at] ^= static_cast<std::uint8_t>(1u << below(8));
        break;
      case 1:
        if (at < input.size()) input[at] = kInteresting[below(std::size(kInteresting))];
        break;
      case 2:
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random()));
        break;
      case 3:
        if (at < input.size()) input.erase(input.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 4: {
        const std::size_t length = std::min(input.size() - std::min(at, input.size()), 1 + below(16));
        input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                    input.begin() + static_cast<std::ptrdiff_t>(at + length));
        break;
      }
      case 5: {
        const std::size_t length = std::min(input.size() - std::min(at, input.size()), 1 + below(16));
        const TInput run(input.begin() + static_cast<std::ptrdiff_t>(at),
                         input.begin() + static_cast<std::ptrdiff_t>(at + length));
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        break;
      }
      default: {
        const TInput& other = seeds[below(seeds.size())];
        if (other.empty()) break;
        const std::size_t start = below(other.size());
        const std::size_t length = std::min(other.size() - start, 1 + below(64));
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at),
                     other.begin() + static_cast<std::ptrdiff_t>(start),
                     other.begin() + static_cast<std::ptrdiff_t>(start + length));
        break;
      }
    }
  }
  // The engine's limit of an input's length.
  if (input.size() > 4096 && input.size() > from.size()) input.resize(std::max<std::size_t>(from.size(), 4096));
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <seed folder> <mutations> <random seed>\n", argv[0]);
    return 2;
  }
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no seeds in %s\n", argv[1]);
    return 1;
  }
  std::vector<TInput> seeds;
  for (const auto& file : files) {
    seeds.push_back(ReadInput(file));
    std::fprintf(stderr, "seed %s\n", file.filename().c_str());
    LLVMFuzzerTestOneInput(seeds.back().data(), seeds.back().size());
  }
  const long mutations = std::strtol(argv[2], nullptr, 10);
  std::mt19937_64 random(std::strtoull(argv[3], nullptr, 10));
  const std::string scratch = std::filesystem::path(argv[0]).filename().string() + ".input";
  for (long m = 0; m < mutations; ++m) {
    const TInput input = Mutate(seeds[static_cast<std::size_t>(m) % seeds.size()], seeds, random);
    std::ofstream(scratch, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::fprintf(stderr, "%zu seeds and %ld mutations run\n", seeds.size(), mutations);
  return 0;
}
