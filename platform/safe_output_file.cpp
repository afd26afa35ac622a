/*
 * Buffers the caller's pieces in memory and writes them through the descriptor of a temporary file
 * that CreateTemporaryBeside made beside the target. Commit flushes and closes it, then hands the
 * temporary to ReplaceWithTemporary. Discard closes and removes it, and runs from the destructor
 * and from each Open. The error number of the first failed write is kept in failed_, which stops
 * later writes until Commit reports it.
 */
#include "platform/safe_output_file.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace kvx {

namespace {

// 64 KiB: a buffer this full is flushed before more is added.
constexpr std::size_t kBufferBytes = 1 << 16;

}  // namespace

TSafeOutputFile::TSafeOutputFile(std::string path, THardLinks links) : path_(std::move(path)), links_(links) {}

TSafeOutputFile::~TSafeOutputFile() { Discard(); }

bool TSafeOutputFile::Open(TWriteError& error) {
  // A second Open would otherwise leave the earlier temporary file behind.
  Discard();
  if (const TWriteFailure why = WhyNotWritable(path_); why != TWriteFailure::None) {
    return error.Fail(why, "cannot write " + path_);
  }
  // Written through the descriptor of the file made: never a file a link
  // or another program put under its name meanwhile.
  temporary_ = CreateTemporaryBeside(path_, error, fd_);
  if (temporary_.empty()) return false;
  buffer_.reserve(kBufferBytes);
  failed_ = 0;
  return true;
}

bool TSafeOutputFile::Flush() {
  std::string_view rest = buffer_;
  // An EINTR is retried and a short write only advances `rest`. The buffer is cleared even after a
  // failure, so the unwritten rest is dropped.
  while (failed_ == 0 && !rest.empty()) {
    const ssize_t written = ::write(fd_, rest.data(), rest.size());
    if (written < 0) {
      if (errno != EINTR) failed_ = errno;
      continue;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  buffer_.clear();
  return failed_ == 0;
}

bool TSafeOutputFile::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_ != 0) return false;
  // With 60000 bytes buffered and a 10000-byte piece, 70000 > 65536, so the buffer is flushed
  // first and the piece is then appended. A piece of 65536 bytes or more passes through the buffer
  // and is flushed at once.
  if (buffer_.size() + bytes.size() > kBufferBytes && !Flush()) return false;
  if (bytes.size() >= kBufferBytes) {
    buffer_.assign(bytes);
    return Flush();
  }
  buffer_.append(bytes);
  return true;
}

bool TSafeOutputFile::Commit(TWriteError& error) {
  if (fd_ < 0) return error.Fail(TWriteFailure::Other, "cannot write " + path_);
  // Its result is not needed: a failure is already in failed_. A close error is kept only when no
  // write failed before it.
  Flush();
  if (::close(std::exchange(fd_, -1)) != 0 && failed_ == 0) failed_ = errno;
  if (failed_ != 0) {
    const int failed = failed_;
    const std::string temporary = temporary_;
    Discard();
    return error.FailWithErrno(failed, "cannot write " + temporary);
  }
  // The temporary file is the replacing's now: it removes it on failure.
  return ReplaceWithTemporary(std::exchange(temporary_, {}), path_, error, links_);
}

void TSafeOutputFile::Discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  buffer_.clear();
  if (!temporary_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(std::exchange(temporary_, {}), ignored);
  }
}

}  // namespace kvx
