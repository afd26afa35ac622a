/*
 * Computes a SHA-256 digest, either incrementally or over a whole buffer or file. `Add` collects
 * bytes into 64-byte blocks in `pending_` and passes each full block to `Block`, which updates the
 * eight-word `state_`. `Finish` feeds the padding and bit length through `Add` and then writes
 * `state_` out big-endian as the 32-byte digest. Because the padding goes through `Add`, `Finish`
 * changes `length_` and `state_`.
 */
#include "platform/content_digest.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kvx {

namespace {

// The first 32 bits of the fractional parts of the cube roots of the
// first 64 primes (FIPS 180-4, 4.2.2).
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Callers pass n from 2 to 25, so both shift counts stay within 0..31.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

TDigestOfBytes::TDigestOfBytes()
    // The first 32 bits of the fractional parts of the square roots of the
    // first 8 primes (5.3.3).
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

// Takes exactly 64 bytes, expands them into the 64-word message schedule, runs 64 rounds on a copy
// of `state_` and adds the result back.
void TDigestOfBytes::Block(const std::uint8_t* block) {
  std::array<std::uint32_t, 64> w{};
  for (int t = 0; t < 16; ++t) {
    // Big-endian word read; for example, bytes 01 02 03 04 give 0x01020304.
    w[t] = static_cast<std::uint32_t>(block[4 * t]) << 24 | static_cast<std::uint32_t>(block[4 * t + 1]) << 16 |
           static_cast<std::uint32_t>(block[4 * t + 2]) << 8 | block[4 * t + 3];
  }
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  auto [a, b, c, d, e, f, g, h] = state_;
  for (int t = 0; t < 64; ++t) {
    const std::uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    const std::uint32_t choose = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + sum1 + choose + kRoundConstants[t] + w[t];
    const std::uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + sum0 + majority;
  }
  const std::array<std::uint32_t, 8> round = {a, b, c, d, e, f, g, h};
  for (int k = 0; k < 8; ++k) state_[k] += round[k];
}

// `length_` counts every byte passed in, padding included. For example, with 60 bytes pending,
// adding 10 uses 4 to complete and compress that block, then leaves 6 pending.
void TDigestOfBytes::Add(std::string_view bytes) {
  length_ += bytes.size();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t size = bytes.size();
  if (pendingSize_ > 0) {
    const std::size_t take = std::min(size, pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, data, take);
    pendingSize_ += take;
    data += take;
    size -= take;
    if (pendingSize_ < pending_.size()) return;
    Block(pending_.data());
    pendingSize_ = 0;
  }
  // Whole blocks are compressed straight from the input without copying.
  for (; size >= 64; data += 64, size -= 64) Block(data);
  std::memcpy(pending_.data(), data, size);
  pendingSize_ = size;
}

TContentDigest TDigestOfBytes::Finish() {
  // The padding (5.1.1): a one bit, zeros, and the length in bits in the
  // last 64 bits of the last block.
  const std::uint64_t bits = length_ * 8;
  // `bits` was taken before this first `Add`, so it counts only message bytes.
  const std::uint8_t one = 0x80;
  Add(std::string_view(reinterpret_cast<const char*>(&one), 1));
  const std::uint8_t zero = 0;
  while (pendingSize_ != 56) Add(std::string_view(reinterpret_cast<const char*>(&zero), 1));
  std::array<char, 8> lengthBytes{};
  // The bit length is written big-endian.
  for (int k = 0; k < 8; ++k) lengthBytes[k] = static_cast<char>(bits >> (56 - 8 * k));
  Add(std::string_view(lengthBytes.data(), lengthBytes.size()));
  TContentDigest digest{};
  for (int k = 0; k < 8; ++k) {
    for (int b = 0; b < 4; ++b) digest[4 * k + b] = static_cast<std::uint8_t>(state_[k] >> (24 - 8 * b));
  }
  return digest;
}

TContentDigest DigestOfBytes(std::string_view bytes) {
  TDigestOfBytes digest;
  digest.Add(bytes);
  return digest.Finish();
}

// Reads with `pread` from offset 0, so the descriptor's file offset is not moved. EINTR is
// retried, other errors return false, and an early end of file stops reading and digests only what
// was read. `read` reports that byte count, so a caller can compare it with `length`.
bool DigestOfFile(int fd, off_t length, TContentDigest& digest, off_t& read) {
  TDigestOfBytes running;
  char buffer[1 << 16];
  read = 0;
  while (read < length) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(sizeof buffer, length - read));
    const ssize_t got = ::pread(fd, buffer, want, read);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    running.Add(std::string_view(buffer, static_cast<std::size_t>(got)));
    read += got;
  }
  digest = running.Finish();
  return true;
}

}  // namespace kvx
