// The one road every read of a file passes. A file is opened for reading
// only here (OpenForReading, and the stream, C stream and whole-file
// readers built on it: TInputFile, OpenStreamForReading, ReadFileBytes in
// text_encoding.h), and before its first byte is read the road looks for a
// save of the file that was cut short while it rewrote the file in place
// (its journal, save_journal.h): a journal whose file holds the old or the
// new contents whole goes without a word; where the file is torn, the
// user is asked ("Save interrupted") whether its contents from before that
// save are put back ("Yes", the default) or the file stays as it is
// ("No"; those contents are then kept whole in a copy beside it, which the
// question names). A reader cannot forget the question, and a new reader
// gets it by opening its file. Only the program's own thread asks, and
// only in the program's own process (a child that reads a workbook, a
// worker thread: never); where the contents cannot be put back or kept,
// the message names the cause and where they stay, and the next open asks
// again (not twice in one run).
#pragma once

#include <cstdint>
#include <cstdio>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/content_digest.h"

namespace kvx {

// Opens the file `path` names for reading (through symbolic links, close
// on exec), the file's interrupted save settled first; the descriptor, or
// -1 with errno set.
int OpenForReading(const std::string& path);

// The same as a C stream ("rb"), or null.
std::FILE* OpenStreamForReading(const std::string& path);

// The stream buffer of TInputFile: a descriptor's bytes, buffered, with
// seeking.
class TDescriptorBuffer : public std::streambuf {
 public:
  TDescriptorBuffer();
  ~TDescriptorBuffer() override;
  TDescriptorBuffer(const TDescriptorBuffer&) = delete;
  TDescriptorBuffer& operator=(const TDescriptorBuffer&) = delete;
  // Takes `fd` (closed with the buffer; -1: none).
  void Take(int fd);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 protected:
  int_type underflow() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  int fd_ = -1;
  std::int64_t end_ = 0;  // the file's offset after the bytes in the buffer
  std::vector<char> buffer_;
};

// A file read as a stream (an input file stream opened on the road).
class TInputFile : public std::istream {
 public:
  TInputFile();
  explicit TInputFile(const std::string& path);
  // Opens `path`; the stream fails when it cannot be opened.
  void open(const std::string& path);
  bool is_open() const { return buffer_.IsOpen(); }
  void close() { buffer_.Close(); }

 private:
  TDescriptorBuffer buffer_;
};

// What a file was when it was last seen: its device and inode, its size in
// bytes, its modification time and the time its inode last changed
// (nanoseconds since 1970; the system moves the latter on every write,
// and no program can set it back). Two stamps of the same unchanged file
// are equal; a file written, replaced or deleted since gives another
// stamp, even where its modification time was put back.
struct TFileStamp {
  bool Exists = false;
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Size = 0;
  std::int64_t ModifiedNs = 0;
  std::int64_t ChangedNs = 0;
  bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file `path` names, through symbolic links; Exists false
// when there is none.
TFileStamp FileStampOf(const std::string& path);

// What a file held when the program last read or wrote it: its stamp and a
// digest of its bytes.
struct TFileSeen {
  TFileStamp Stamp;
  TContentDigest Digest{};
};

// The file `path` names as it is now, read on the road for the digest
// (Stamp.Exists false when there is none or it cannot be read).
TFileSeen SeeFile(const std::string& path);

// Whether the file `path` names holds other bytes now than when `seen` was
// taken: not when its stamp is the same, nor when only the stamp changed
// (the file touched, or replaced by one of the same bytes); yes when it is
// gone or its bytes differ. Where the size is the same and any other part
// of the stamp moved (the change time too: a file written in place whose
// modification time was put back), the digest of its bytes decides. A
// file never seen (`seen.Stamp.Exists` false) has not changed.
bool ChangedSince(const TFileSeen& seen, const std::string& path);

// Whether `first` and `second` name the same file however they are spelt:
// the same device and inode, through symbolic links and hard links; where
// neither is there, the same path once "." and ".." and links are resolved.
bool SameFile(const std::string& first, const std::string& second);

}  // namespace kvx
