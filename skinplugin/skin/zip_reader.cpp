#include "skinplugin/skin/zip_reader.h"
#include "skinplugin/skin/byte_view.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace skin {
namespace {

constexpr uint32_t kLocalSig = 0x04034b50;
constexpr uint32_t kCentralSig = 0x02014b50;
constexpr uint32_t kEndSig = 0x06054b50;
constexpr uint32_t kZip64LocatorSig = 0x07064b50;
constexpr uint32_t kDescriptorSig = 0x08074b50;
constexpr size_t kLocalSize = 30, kCentralSize = 46, kEndSize = 22, kZip64LocatorSize = 20;
constexpr size_t kMaxCommentScan = 0xFFFF + kEndSize;  // the end record sits in the last 65557 bytes

constexpr uint16_t kFlagEncrypted = 1 << 0;
constexpr uint16_t kFlagDescriptor = 1 << 3;
constexpr uint16_t kFlagStrongEncryption = 1 << 6;
constexpr uint16_t kFlagUtf8 = 1 << 11;
constexpr uint16_t kMethodStored = 0, kMethodDeflated = 8;

using Bytes = ByteView;

struct Entry {
  std::string stored_name;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint64_t compressed = 0;
  uint64_t uncompressed = 0;
  uint64_t local_offset = 0;
};

enum class InflateStatus { kOk, kDamaged, kTooLarge };

// Deflate packs at most 258 bytes into 2 bits: no stream unpacks to more than this.
uint64_t MaxInflatedSize(uint64_t compressed) { return compressed * 1032 + 1024; }

// Raw deflate into one buffer kept from entry to entry (a skin is a dozen files: one allocation).
class Inflater {
 public:
  // Unpacks `input` into at most `limit` bytes; `budget_used` is charged with all output.
  // With `size_known` the buffer is sized once for `limit`, but never beyond what the input
  // could unpack to, so a lying size costs no memory that is not filled.
  InflateStatus Run(std::span<const uint8_t> input, uint64_t limit, bool size_known, uint64_t& budget_used) {
    produced_ = consumed_ = 0;
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return InflateStatus::kDamaged;
    z.next_in = const_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    // One byte past the limit tells "exactly limit" from "more than limit".
    const uint64_t cap = limit + 1;
    // The part of the buffer this entry may fill; the buffer itself may be larger from an
    // earlier entry, but never lets this one run past its own limit.
    uint64_t window = std::min(cap, MaxInflatedSize(input.size()));
    if (!size_known) window = std::min<uint64_t>(window, 64 * 1024);
    Reserve(static_cast<size_t>(window));
    int rc = Z_OK;
    while (true) {
      if (produced_ == window) {
        if (window >= cap) break;
        window = std::min<uint64_t>(cap, window * 2);
        Reserve(static_cast<size_t>(window));
      }
      z.next_out = buffer_.get() + produced_;
      z.avail_out = static_cast<uInt>(window - produced_);
      const uInt before = z.avail_out;
      rc = inflate(&z, Z_NO_FLUSH);
      produced_ += before - z.avail_out;
      if (rc != Z_OK) break;
      if (z.avail_out != 0 && z.avail_in == 0) break;  // input used up before the end of stream
    }
    budget_used += produced_;
    consumed_ = input.size() - z.avail_in;
    inflateEnd(&z);
    if (produced_ > limit) return InflateStatus::kTooLarge;
    return rc == Z_STREAM_END ? InflateStatus::kOk : InflateStatus::kDamaged;
  }

  std::span<const uint8_t> output() const { return {buffer_.get(), produced_}; }
  size_t consumed() const { return consumed_; }  // compressed bytes up to the end of the stream

 private:
  void Reserve(size_t n) {
    if (n <= capacity_) return;
    // Not value-initialised: inflate writes every byte that is read back.
    std::unique_ptr<uint8_t[]> grown = std::make_unique_for_overwrite<uint8_t[]>(n);
    if (produced_ > 0) std::memcpy(grown.get(), buffer_.get(), produced_);
    buffer_ = std::move(grown);
    capacity_ = n;
  }

  std::unique_ptr<uint8_t[]> buffer_;
  size_t capacity_ = 0;
  size_t produced_ = 0;
  size_t consumed_ = 0;
};

// One entry's data in the archive, its checks that need no unpacking passed.
struct Packed {
  std::span<const uint8_t> input;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint64_t size = 0;  // unpacked, as the directory says
};

bool CrcMatches(std::span<const uint8_t> content, uint32_t crc) {
  return crc32_z(crc32_z(0, nullptr, 0), content.data(), content.size()) == crc;
}

// Unpacks and checks one entry; `inflated` is charged with all inflate output. On success
// `content` holds the entry's bytes: in the archive, or in the inflater until its next run.
std::optional<ZipProblem> Unpack(const Packed& p, Inflater& inflater, uint64_t& inflated,
                                 std::span<const uint8_t>& content) {
  if (p.method == kMethodStored) {
    inflated += p.input.size();
    content = p.input;
  } else {
    if (inflater.Run(p.input, p.size, true, inflated) != InflateStatus::kOk ||
        inflater.output().size() != p.size)
      return ZipProblem::kEntryDamaged;
    content = inflater.output();
  }
  if (!CrcMatches(content, p.crc)) return ZipProblem::kCrcMismatch;
  return std::nullopt;
}

// An archive as LazyZip keeps it: where each entry's data is, and what was found wrong with
// the archive (head) and with each directory entry (at most one problem each).
struct LazyListing {
  struct Slot {
    EntryName name;
    std::string stored_name;
    size_t entry = 0;  // index in the directory
    Packed packed;
    enum class State : uint8_t { kUnread, kGood, kBad } state = State::kUnread;
  };
  std::vector<Slot> slots;
  std::vector<ZipIssue> head;
  std::vector<std::optional<ZipIssue>> per_entry;
};

// Skins hold a few dozen files; finding duplicate names is quadratic, so many more go the
// ordinary way.
constexpr size_t kLazyMaxEntries = 256;

class Extractor {
 public:
  Extractor(std::span<const uint8_t> archive, FileSink& sink, ZipResult& result)
      : bytes_(archive), sink_(sink), result_(result) {}

  void Run() {
    if (bytes_.size() > kZipMaxArchiveBytes) return Report(ZipProblem::kArchiveTooLarge, {});
    const std::optional<size_t> end = FindEndRecord();
    if (!end) return Recover();
    if (!ReadDirectory(*end)) return;
    for (const Entry& e : entries_) Extract(e);
  }

  // LazyZip's start: the directory read and every entry located, nothing unpacked. False when
  // only extraction in order gives the archive's result (see LazyZip).
  bool LocateAll(LazyListing& out) {
    listing_ = true;
    if (bytes_.size() > kZipMaxArchiveBytes) return false;
    const std::optional<size_t> end = FindEndRecord();
    if (!end) return false;
    const bool go_on = ReadDirectory(*end);
    if (needs_order_ || entries_.size() > kLazyMaxEntries) return false;
    // Entries that do not depend on each other: none finds another of its name already there,
    // and none can meet the total bound, whatever the others unpack to.
    uint64_t total = 0;
    std::vector<EntryName> names;
    for (const Entry& e : entries_) {
      if (e.uncompressed <= kZipMaxEntryBytes) total += e.uncompressed + 1;
      const ReducedName reduced = ReduceEntryName(e.stored_name);
      if (reduced.verdict != NameVerdict::kFile) continue;
      EntryName name{reduced.name, (e.flags & kFlagUtf8) != 0};
      for (const EntryName& seen : names)
        if (SameFileName(seen, name)) return false;
      names.push_back(std::move(name));
    }
    if (total > kZipMaxTotalBytes) return false;
    out.head = std::move(result_.problems);
    result_.problems.clear();
    if (!go_on) return true;
    out.per_entry.resize(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
      LazyListing::Slot slot;
      if (Locate(entries_[i], slot.name, slot.packed)) {
        slot.entry = i;
        slot.stored_name = entries_[i].stored_name;
        out.slots.push_back(std::move(slot));
      } else if (!result_.problems.empty()) {
        out.per_entry[i] = std::move(result_.problems.back());
        result_.problems.clear();
      }
    }
    return true;
  }

 private:
  void Report(ZipProblem p, std::string entry) { result_.problems.push_back({p, std::move(entry)}); }
  bool Skip(ZipProblem p, const Entry& e) {
    Report(p, e.stored_name);
    return false;
  }
  uint64_t TotalLeft() const { return inflated_ >= kZipMaxTotalBytes ? 0 : kZipMaxTotalBytes - inflated_; }

  std::optional<size_t> FindEndRecord() const {
    if (bytes_.size() < kEndSize) return std::nullopt;
    const size_t last = bytes_.size() - kEndSize;
    const size_t first = bytes_.size() > kMaxCommentScan ? bytes_.size() - kMaxCommentScan : 0;
    for (size_t at = last + 1; at-- > first;) {
      if (bytes_.U32(at) == kEndSig && at + kEndSize + bytes_.U16(at + 20) <= bytes_.size()) return at;
    }
    return std::nullopt;
  }

  // Reads the central directory into entries_. False when nothing more is to be done.
  bool ReadDirectory(size_t end) {
    if (end >= kZip64LocatorSize && bytes_.U32(end - kZip64LocatorSize) == kZip64LocatorSig) {
      Report(ZipProblem::kUnsupportedArchive, {});
      return false;
    }
    const uint16_t disk = bytes_.U16(end + 4), directory_disk = bytes_.U16(end + 6);
    const uint16_t here = bytes_.U16(end + 8), count = bytes_.U16(end + 10);
    const uint32_t size = bytes_.U32(end + 12), offset = bytes_.U32(end + 16);
    if (disk != 0 || directory_disk != 0 || here != count) {
      Report(ZipProblem::kUnsupportedArchive, {});
      return false;
    }
    // Data put in front of the archive (self-extractors) shifts every offset: the directory
    // then ends where the end record starts, not where its offset says.
    uint64_t start = offset;
    int64_t shift = 0;
    if (!(bytes_.Has(start, 4) && bytes_.U32(start) == kCentralSig) && count > 0 && size <= end &&
        bytes_.U32(end - size) == kCentralSig) {
      start = end - size;
      shift = int64_t(start) - int64_t(offset);
    }
    size_t at = static_cast<size_t>(std::min<uint64_t>(start, bytes_.size()));
    for (size_t i = 0; i < count; ++i) {
      if (i == kZipMaxEntries) {
        Report(ZipProblem::kTooManyEntries, {});
        break;
      }
      if (!bytes_.Has(at, kCentralSize) || bytes_.U32(at) != kCentralSig ||
          !bytes_.Has(at + kCentralSize, uint64_t(bytes_.U16(at + 28)) + bytes_.U16(at + 30) + bytes_.U16(at + 32))) {
        if (entries_.empty()) {
          // Nothing usable in the directory: read the entries one after another instead.
          if (listing_) {
            needs_order_ = true;
            return false;
          }
          Recover();
          return false;
        }
        Report(ZipProblem::kDirectoryDamaged, {});
        break;
      }
      Entry e;
      e.flags = bytes_.U16(at + 8);
      e.method = bytes_.U16(at + 10);
      e.crc = bytes_.U32(at + 16);
      e.compressed = bytes_.U32(at + 20);
      e.uncompressed = bytes_.U32(at + 24);
      const uint16_t name_length = bytes_.U16(at + 28);
      e.local_offset = uint64_t(int64_t(bytes_.U32(at + 42)) + shift);
      e.stored_name = bytes_.Text(at + kCentralSize, name_length);
      at += kCentralSize + name_length + bytes_.U16(at + 30) + bytes_.U16(at + 32);
      entries_.push_back(std::move(e));
    }
    return true;
  }

  // Without a usable directory (a truncated download cuts it off first), walk the local
  // headers from the front and take every entry whose data is complete.
  void Recover() {
    size_t at = 0;
    while (at + 4 <= bytes_.size() && bytes_.U32(at) != kLocalSig) ++at;
    if (at + 4 > bytes_.size()) return Report(ZipProblem::kNotAnArchive, {});
    Report(ZipProblem::kDirectoryDamaged, {});
    for (size_t n = 0; bytes_.Has(at, kLocalSize) && bytes_.U32(at) == kLocalSig; ++n) {
      if (n == kZipMaxEntries) return Report(ZipProblem::kTooManyEntries, {});
      Entry e;
      e.flags = bytes_.U16(at + 6);
      e.method = bytes_.U16(at + 8);
      e.crc = bytes_.U32(at + 14);
      e.compressed = bytes_.U32(at + 18);
      e.uncompressed = bytes_.U32(at + 22);
      e.local_offset = at;
      const uint64_t data = at + kLocalSize + uint64_t(bytes_.U16(at + 26)) + bytes_.U16(at + 28);
      if (!bytes_.Has(at + kLocalSize, bytes_.U16(at + 26))) return;
      e.stored_name = bytes_.Text(at + kLocalSize, bytes_.U16(at + 26));
      if (e.flags & kFlagDescriptor) {
        // Sizes follow the data; only a deflate stream tells where its data ends.
        if (e.method != kMethodDeflated || !bytes_.Has(data, 0)) return Report(ZipProblem::kEntryDamaged, e.stored_name);
        const std::optional<size_t> next = ExtractStreamed(e, static_cast<size_t>(data));
        if (!next) return;
        at = *next;
        continue;
      }
      Extract(e);
      if (!bytes_.Has(data, e.compressed)) return;
      at = static_cast<size_t>(data + e.compressed);
    }
  }

  // Checks that do not need the data. False when the entry is skipped.
  bool Admit(const Entry& e, EntryName& name) {
    const ReducedName reduced = ReduceEntryName(e.stored_name);
    if (reduced.verdict == NameVerdict::kDirectory) return false;
    if (reduced.verdict == NameVerdict::kRejected) return Skip(ZipProblem::kBadName, e);
    if (e.flags & (kFlagEncrypted | kFlagStrongEncryption)) return Skip(ZipProblem::kEncrypted, e);
    if (e.method != kMethodStored && e.method != kMethodDeflated) return Skip(ZipProblem::kUnsupportedMethod, e);
    if (e.compressed == 0xFFFFFFFF || e.uncompressed == 0xFFFFFFFF) return Skip(ZipProblem::kUnsupportedArchive, e);
    if (e.uncompressed > kZipMaxEntryBytes) return Skip(ZipProblem::kEntryTooLarge, e);
    name = EntryName{reduced.name, (e.flags & kFlagUtf8) != 0};
    if (sink_.Exists(name)) {
      result_.skipped_existing.push_back(name);
      return false;
    }
    if (e.uncompressed > TotalLeft()) return Skip(ZipProblem::kTotalSizeLimit, e);
    return true;
  }

  // The checks of one entry that need no unpacking, in the order extraction makes them. False
  // when the entry is skipped (reported where it is a problem).
  bool Locate(const Entry& e, EntryName& name, Packed& packed) {
    if (!Admit(e, name)) return false;
    const uint64_t at = e.local_offset;
    if (!bytes_.Has(at, kLocalSize) || bytes_.U32(at) != kLocalSig) return Skip(ZipProblem::kEntryDamaged, e);
    const uint64_t data = at + kLocalSize + uint64_t(bytes_.U16(at + 26)) + bytes_.U16(at + 28);
    // Well-formed entries never share data, so their compressed sizes add up to less than the
    // archive; more means entries overlap, the trick that turns one stream into many bombs.
    compressed_ += e.compressed;
    if (!bytes_.Has(data, e.compressed) || compressed_ > bytes_.size())
      return Skip(ZipProblem::kEntryDamaged, e);
    packed = {bytes_.Sub(static_cast<size_t>(data), static_cast<size_t>(e.compressed)), e.method, e.crc,
              e.uncompressed};
    if (e.method == kMethodStored && e.compressed != e.uncompressed) return Skip(ZipProblem::kEntryDamaged, e);
    return true;
  }

  void Extract(const Entry& e) {
    EntryName name;
    Packed packed;
    if (!Locate(e, name, packed)) return;
    std::span<const uint8_t> content;
    if (const std::optional<ZipProblem> p = Unpack(packed, inflater_, inflated_, content))
      return Report(*p, e.stored_name);
    Store(e, name, content);
  }

  // A recovered entry whose sizes follow its data: inflate to the end of the stream, then
  // read the descriptor. Returns where the next local header starts.
  std::optional<size_t> ExtractStreamed(const Entry& e, size_t data) {
    EntryName name;
    const bool admitted = Admit(e, name);
    const uint64_t limit = std::min<uint64_t>(kZipMaxEntryBytes, TotalLeft());
    if (inflater_.Run(bytes_.Sub(data, bytes_.size() - data), limit, false, inflated_) != InflateStatus::kOk) {
      if (admitted) Report(ZipProblem::kEntryDamaged, e.stored_name);
      return std::nullopt;
    }
    size_t at = data + inflater_.consumed();
    if (bytes_.Has(at, 4) && bytes_.U32(at) == kDescriptorSig) at += 4;
    if (!bytes_.Has(at, 12)) {
      if (admitted) Report(ZipProblem::kEntryDamaged, e.stored_name);
      return std::nullopt;
    }
    const uint32_t crc = bytes_.U32(at);
    if (admitted) {
      if (bytes_.U32(at + 8) != inflater_.output().size()) Report(ZipProblem::kEntryDamaged, e.stored_name);
      else Deliver(e, name, inflater_.output(), crc);
    }
    return at + 12;
  }

  void Deliver(const Entry& e, const EntryName& name, std::span<const uint8_t> content, uint32_t crc) {
    if (!CrcMatches(content, crc)) return Report(ZipProblem::kCrcMismatch, e.stored_name);
    Store(e, name, content);
  }

  // A checked entry's bytes to the sink.
  void Store(const Entry& e, const EntryName& name, std::span<const uint8_t> content) {
    if (!sink_.Write(name, content)) return Report(ZipProblem::kWriteFailed, e.stored_name);
    result_.written.push_back(name);
  }

  bool listing_ = false;      // LocateAll: never extract
  bool needs_order_ = false;  // LocateAll found no directory to read
  Bytes bytes_;
  FileSink& sink_;
  ZipResult& result_;
  std::vector<Entry> entries_;
  Inflater inflater_;
  uint64_t inflated_ = 0;
  uint64_t compressed_ = 0;
};

}  // namespace

bool ZipResult::Has(ZipProblem p) const {
  return std::any_of(problems.begin(), problems.end(), [p](const ZipIssue& i) { return i.problem == p; });
}

ZipResult ExtractAllFlat(std::span<const uint8_t> archive, FileSink& sink) {
  ZipResult result;
  Extractor(archive, sink, result).Run();
  return result;
}

const char* ZipProblemText(ZipProblem p) {
  switch (p) {
    case ZipProblem::kArchiveTooLarge: return "皮肤压缩包太大，无法读取";
    case ZipProblem::kNotAnArchive: return "皮肤文件已损坏或不是 ZIP 压缩包";
    case ZipProblem::kDirectoryDamaged: return "压缩包目录已损坏，只解压了能读出的文件";
    case ZipProblem::kUnsupportedArchive: return "不支持的压缩包格式 (ZIP64 或分卷压缩)";
    case ZipProblem::kTooManyEntries: return "压缩包中的文件太多，其余文件未解压";
    case ZipProblem::kTotalSizeLimit: return "解压后的总大小超出限制，文件未解压";
    case ZipProblem::kEntryTooLarge: return "文件太大，未解压";
    case ZipProblem::kBadName: return "文件名无效，未解压";
    case ZipProblem::kEncrypted: return "文件已加密，未解压";
    case ZipProblem::kUnsupportedMethod: return "不支持的压缩方式，未解压";
    case ZipProblem::kEntryDamaged: return "文件数据已损坏，未解压";
    case ZipProblem::kCrcMismatch: return "文件校验 (CRC) 错误，未解压";
    case ZipProblem::kWriteFailed: return "无法写入解压的文件";
  }
  return "";
}

struct LazyZip::Impl {
  LazyListing listing;
  Inflater inflater;
  uint64_t inflated = 0;  // not bounded here: Open admits only archives far from the bound
  const LazyListing::Slot* cached = nullptr;  // whose bytes `content` holds
  std::span<const uint8_t> content;

  // The first good entry the name finds, as a lookup among the extracted files would: entries
  // are unpacked to tell, since a name may find several (see SameFileName).
  LazyListing::Slot* FindGood(std::string_view name) {
    const EntryName wanted{std::string(name), true};
    for (LazyListing::Slot& s : listing.slots)
      if (SameFileName(s.name, wanted) && Unpacked(s)) return &s;
    return nullptr;
  }

  // Unpacks and checks the entry once more unless its bytes are at hand; a damaged entry is
  // reported once.
  bool Unpacked(LazyListing::Slot& s) {
    using State = LazyListing::Slot::State;
    if (cached == &s) return true;
    if (s.state == State::kBad) return false;
    cached = nullptr;
    std::span<const uint8_t> bytes;
    if (const std::optional<ZipProblem> p = Unpack(s.packed, inflater, inflated, bytes)) {
      s.state = State::kBad;
      listing.per_entry[s.entry] = ZipIssue{*p, s.stored_name};
      return false;
    }
    s.state = State::kGood;
    cached = &s;
    content = bytes;
    return true;
  }
};

LazyZip::LazyZip() = default;
LazyZip::~LazyZip() = default;
LazyZip::LazyZip(LazyZip&&) noexcept = default;
LazyZip& LazyZip::operator=(LazyZip&&) noexcept = default;

bool LazyZip::Open(std::span<const uint8_t> archive) {
  impl_.reset();
  auto impl = std::make_unique<Impl>();
  MemorySink none;
  ZipResult unused;
  if (!Extractor(archive, none, unused).LocateAll(impl->listing)) return false;
  impl_ = std::move(impl);
  return true;
}

bool LazyZip::Has(std::string_view name) {
  return impl_ && impl_->FindGood(name);
}

bool LazyZip::Read(std::string_view name, size_t max_bytes, std::vector<uint8_t>& out) {
  out.clear();
  std::span<const uint8_t> bytes;
  if (!View(name, max_bytes, bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

bool LazyZip::View(std::string_view name, size_t max_bytes, std::span<const uint8_t>& out) {
  out = {};
  if (!impl_) return false;
  const LazyListing::Slot* s = impl_->FindGood(name);
  if (!s || s->packed.size > max_bytes) return false;
  out = impl_->content;
  return true;
}

void LazyZip::CheckRest() {
  if (!impl_) return;
  for (LazyListing::Slot& s : impl_->listing.slots)
    if (s.state == LazyListing::Slot::State::kUnread) impl_->Unpacked(s);
  impl_->cached = nullptr;
  impl_->inflater = Inflater();
}

std::vector<ZipIssue> LazyZip::Problems() const {
  if (!impl_) return {};
  std::vector<ZipIssue> out = impl_->listing.head;
  for (const std::optional<ZipIssue>& issue : impl_->listing.per_entry)
    if (issue) out.push_back(*issue);
  return out;
}

bool MemorySink::Exists(const EntryName& name) {
  return std::any_of(files.begin(), files.end(), [&](const File& f) { return SameFileName(f.name, name); });
}

bool MemorySink::Write(const EntryName& name, std::span<const uint8_t> bytes) {
  if (Exists(name)) return false;
  files.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  return true;
}

const MemorySink::File* MemorySink::Find(std::string_view name) const {
  const EntryName wanted{std::string(name), true};
  for (const File& f : files)
    if (SameFileName(f.name, wanted)) return &f;
  return nullptr;
}

}  // namespace skin
