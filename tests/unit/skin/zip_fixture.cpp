/*
 * Writes ZIP archives byte by byte into one growing buffer. Adding an entry appends its local
 * header and data at once and keeps a record of the same values plus the header's offset. Finish
 * then turns the records into the central directory, adds the end record and hands the buffer
 * over, so it comes last and once per writer. An entry may override its method, CRC, flags or
 * size, and the false value goes into the headers while the data stays as it was.
 */
#include "tests/unit/skin/zip_fixture.h"

#include <zlib.h>

#include <stdexcept>

namespace fixture {
namespace {

// ZIP numbers are little-endian, so the low byte goes first: 0x0102 becomes 02 01. Bits above the
// sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutText(std::vector<uint8_t>& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01

}  // namespace

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

uint32_t Crc32(std::span<const uint8_t> data) {
  return uint32_t(crc32_z(crc32(0, nullptr, 0), data.data(), data.size()));
}

std::vector<uint8_t> DeflateRaw(std::span<const uint8_t> data, int level) {
  z_stream z{};
  // Negative window bits give a raw deflate stream without zlib header and trailer, which is the
  // form a ZIP entry holds.
  if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  // With deflateBound's worst-case size, a single Z_FINISH call can complete the stream; the
  // resize below cuts the vector to the bytes produced.
  std::vector<uint8_t> out(deflateBound(&z, data.size()));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

ZeroBomb DeflateZeros(uint64_t size) {
  ZeroBomb bomb{};
  z_stream z{};
  // Run-length matching finds the 258-byte repeats of zeros fastest, at the best ratio.
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_RLE);
  const std::vector<uint8_t> zeros(1 << 20, 0);
  const uLong zeros_crc = crc32_z(crc32(0, nullptr, 0), zeros.data(), zeros.size());
  std::vector<uint8_t> chunk(1 << 16);
  uLong crc = crc32(0, nullptr, 0);
  uint64_t left = size;
  int flush = Z_NO_FLUSH;
  // A size of 0 still takes one turn, which finishes an empty stream; 1 GiB takes 1024 turns over
  // the same 1 MiB of zeros.
  do {
    const size_t n = size_t(std::min<uint64_t>(left, zeros.size()));
    left -= n;
    // A full block's CRC is known beforehand, so it is combined arithmetically instead of reading
    // the zeros again; just a shorter last piece is summed.
    crc = n == zeros.size() ? crc32_combine(crc, zeros_crc, z_off_t(n)) : crc32_z(crc, zeros.data(), n);
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = uInt(n);
    // A completely filled chunk may mean that more output is pending, so deflate runs again until
    // it leaves room.
    do {
      z.next_out = chunk.data();
      z.avail_out = uInt(chunk.size());
      deflate(&z, flush);
      bomb.compressed.insert(bomb.compressed.end(), chunk.data(), chunk.data() + chunk.size() - z.avail_out);
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&z);
  bomb.crc = uint32_t(crc);
  return bomb;
}

void ZipWriter::Add(const ZipEntry& e) {
  std::vector<uint8_t> data = e.deflate ? DeflateRaw(e.content) : e.content;
  // An override changes the number alone: method 12 with deflate set still stores deflated data.
  uint16_t method = e.method.value_or(e.deflate ? 8 : 0);
  uint16_t flags = e.flags | (e.descriptor ? 0x0008 : 0);
  // The offset must be taken before the header is appended, since it has to point at the header's
  // first byte.
  Record r{e.name, flags, method, e.crc.value_or(Crc32(e.content)), uint32_t(data.size()),
           e.declared_size.value_or(uint32_t(e.content.size())), uint32_t(out_.size())};
  Put32(out_, 0x04034b50);
  Put16(out_, 20);
  Put16(out_, flags);
  Put16(out_, method);
  Put16(out_, 0);
  Put16(out_, kDosDate);
  // With a descriptor these three fields are zero here; the real values follow the data and also
  // stand in the directory.
  Put32(out_, e.descriptor ? 0 : r.crc);
  Put32(out_, e.descriptor ? 0 : r.compressed);
  Put32(out_, e.descriptor ? 0 : r.uncompressed);
  Put16(out_, uint16_t(e.name.size()));
  Put16(out_, 0);
  PutText(out_, e.name);
  out_.insert(out_.end(), data.begin(), data.end());
  if (e.descriptor) {
    Put32(out_, 0x08074b50);
    Put32(out_, r.crc);
    Put32(out_, r.compressed);
    Put32(out_, r.uncompressed);
  }
  records_.push_back(r);
}

void ZipWriter::AddCompressed(std::string_view name, std::vector<uint8_t> compressed, uint16_t method, uint32_t crc,
                              uint64_t uncompressed_size) {
  Record r{std::string(name), 0, method, crc, uint32_t(compressed.size()),
           uint32_t(std::min<uint64_t>(uncompressed_size, 0xFFFFFFFE)), uint32_t(out_.size())};
  Put32(out_, 0x04034b50);
  Put16(out_, 20);
  Put16(out_, 0);
  Put16(out_, method);
  Put16(out_, 0);
  Put16(out_, kDosDate);
  Put32(out_, r.crc);
  Put32(out_, r.compressed);
  Put32(out_, r.uncompressed);
  Put16(out_, uint16_t(name.size()));
  Put16(out_, 0);
  PutText(out_, name);
  out_.insert(out_.end(), compressed.begin(), compressed.end());
  records_.push_back(r);
}

void ZipWriter::AddAlias(size_t index, std::string_view name) {
  // Copying the record keeps the offset, so both names share one local header; an index out of
  // range throws.
  Record r = records_.at(index);
  r.name = std::string(name);
  records_.push_back(r);
}

std::vector<uint8_t> ZipWriter::Finish(const ZipEnd& end) {
  directory_offset_ = out_.size();
  for (const Record& r : records_) {
    Put32(out_, 0x02014b50);
    Put16(out_, 20);
    Put16(out_, 20);
    Put16(out_, r.flags);
    Put16(out_, r.method);
    Put16(out_, 0);
    Put16(out_, kDosDate);
    Put32(out_, r.crc);
    Put32(out_, r.compressed);
    Put32(out_, r.uncompressed);
    Put16(out_, uint16_t(r.name.size()));
    Put16(out_, 0);
    Put16(out_, 0);
    Put16(out_, 0);
    Put16(out_, 0);
    Put32(out_, 0);
    Put32(out_, r.offset);
    PutText(out_, r.name);
  }
  const size_t directory_size = out_.size() - directory_offset_;
  if (end.zip64_locator) {
    Put32(out_, 0x07064b50);
    Put32(out_, 0);
    Put32(out_, 0);
    Put32(out_, 0);
    Put32(out_, 1);
  }
  // The field has 16 bits, so the count stops at 65535 instead of wrapping.
  const uint16_t count = uint16_t(std::min<size_t>(records_.size(), 0xFFFF));
  Put32(out_, 0x06054b50);
  Put16(out_, end.disk);
  Put16(out_, end.disk);
  Put16(out_, count);
  Put16(out_, count);
  Put32(out_, uint32_t(directory_size));
  Put32(out_, uint32_t(directory_offset_));
  Put16(out_, uint16_t(end.comment.size()));
  PutText(out_, end.comment);
  return std::move(out_);
}

}  // namespace fixture
