// The digest of a file's contents that a journal keeps of the old and the
// new bytes of a save: SHA-256, the same on every computer and in every
// build, so that a journal written by one run is judged by the next.
//
// Reference: NIST FIPS 180-4, Secure Hash Standard (2015), sections 4.1.2,
// 4.2.2, 5.1.1, 5.3.3 and 6.2.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace kvx {

using TContentDigest = std::array<std::uint8_t, 32>;

// A digest fed piece by piece: the pieces' bytes in order, however they
// are cut, give the digest of the whole.
class TDigestOfBytes {
 public:
  TDigestOfBytes();
  void Add(std::string_view bytes);
  // The digest of all the bytes added; the object is then spent.
  TContentDigest Finish();

 private:
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t length_ = 0;  // bytes added
};

// The digest of `bytes`.
TContentDigest DigestOfBytes(std::string_view bytes);

// The digest of the first `length` bytes of the open file `fd` (read with
// pread: the file's offset stays) and in `read` how many it holds of them;
// false when it cannot be read.
bool DigestOfFile(int fd, off_t length, TContentDigest& digest, off_t& read);

}  // namespace kvx
