// Flat extraction of a skin archive (.wsz / .zip) held in memory.
//
// Every entry lands straight in one folder (folder names dropped), an existing file is never
// overwritten (the first entry of a name wins), and every problem is collected for the caller
// to show instead of stopping the load: the skin loaders then get whatever was extracted.
// Outside data throughout: names are reduced to a plain file name (zip_entry_name.h), sizes
// and offsets are checked against the buffer before use, and the work is bounded (limits below).
//
// Ownership: the caller owns the archive bytes and the sink for the call; nothing is kept.
// Thread: called on the skin plug-in's GUI thread; no shared state, so any single thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "skinplugin/skin/zip_entry_name.h"

namespace skin {

// Skins are 100 KB to a few MB; these leave room for the largest while stopping zip bombs.
inline constexpr size_t kZipMaxArchiveBytes = 64u << 20;
inline constexpr size_t kZipMaxEntries = 4096;        // central directory records looked at
inline constexpr uint64_t kZipMaxEntryBytes = 32u << 20;  // one entry, unpacked
inline constexpr uint64_t kZipMaxTotalBytes = 64u << 20;  // all inflate output of one archive

// Where extracted files go. Names arrive already reduced and checked (a plain file name).
// Implementations compare names without regard to case, as the Windows file system does.
class FileSink {
 public:
  virtual ~FileSink() = default;
  virtual bool Exists(const EntryName& name) = 0;
  // Creates the file with these bytes; must not replace an existing file (CREATE_NEW).
  virtual bool Write(const EntryName& name, std::span<const uint8_t> bytes) = 0;
};

enum class ZipProblem {
  // The archive as a whole.
  kArchiveTooLarge,     // more than kZipMaxArchiveBytes
  kNotAnArchive,        // no end record and no entry found
  kDirectoryDamaged,    // directory truncated or missing: entries recovered as far as readable
  kUnsupportedArchive,  // ZIP64 or split over several disks
  kTooManyEntries,      // stopped after kZipMaxEntries
  // One entry (the entry is skipped, the rest goes on).
  kTotalSizeLimit,      // would pass kZipMaxTotalBytes
  kEntryTooLarge,       // declares more than kZipMaxEntryBytes
  kBadName,             // not usable as a file name (ReduceEntryName)
  kEncrypted,
  kUnsupportedMethod,   // neither stored nor deflated
  kEntryDamaged,        // header, offsets, sizes or compressed data wrong
  kCrcMismatch,
  kWriteFailed,         // the sink refused
};

struct ZipIssue {
  ZipProblem problem;
  std::string entry;  // the name as stored in the archive (raw bytes); empty for the archive
};

struct ZipResult {
  std::vector<EntryName> written;
  std::vector<EntryName> skipped_existing;  // a file of that name was already there
  std::vector<ZipIssue> problems;

  bool ok() const { return problems.empty(); }
  bool Has(ZipProblem p) const;
};

// archive: the whole file. Callers read at most kZipMaxArchiveBytes + 1 bytes of it; a longer
// buffer is refused with kArchiveTooLarge and nothing is written.
ZipResult ExtractAllFlat(std::span<const uint8_t> archive, FileSink& sink);

// The same archive with each entry unpacked only when it is first asked for, for a reader that
// needs some of the files once each (a skin load reads about 30 of a skin's 40): nothing is
// kept unpacked beyond the file being read. The result equals ExtractAllFlat's: a name holds
// the bytes extraction would write, and after CheckRest() (which unpacks and drops the entries
// never read) Problems() is the list extraction would report, in its order. Open() refuses
// archives whose result depends on the order of unpacking (no usable directory, two entries of
// one name, unpacked sizes near kZipMaxTotalBytes, more than 256 entries): extract those.
// Ownership: the archive's bytes must outlive the object and stay where they are.
class LazyZip {
 public:
  LazyZip();
  ~LazyZip();
  LazyZip(LazyZip&&) noexcept;
  LazyZip& operator=(LazyZip&&) noexcept;

  bool Open(std::span<const uint8_t> archive);
  // Whether a good file of that name is there (without regard to case); unpacks it to know.
  bool Has(std::string_view name);
  // The file's bytes; false when absent, damaged or larger than max_bytes.
  bool Read(std::string_view name, size_t max_bytes, std::vector<uint8_t>& out);
  // The same bytes without a copy: in the archive or in the object, valid until its next call.
  bool View(std::string_view name, size_t max_bytes, std::span<const uint8_t>& out);
  void CheckRest();
  std::vector<ZipIssue> Problems() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A short Chinese text (UTF-8) for a message box line about one problem.
const char* ZipProblemText(ZipProblem p);

// A sink in memory: tests, fuzzers, benchmarks.
class MemorySink : public FileSink {
 public:
  struct File {
    EntryName name;
    std::vector<uint8_t> bytes;
  };
  bool Exists(const EntryName& name) override;
  bool Write(const EntryName& name, std::span<const uint8_t> bytes) override;
  const File* Find(std::string_view name) const;  // without regard to case

  std::vector<File> files;
};

}  // namespace skin
