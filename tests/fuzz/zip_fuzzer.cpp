// libFuzzer target: any bytes as a skin archive, extracted into memory. Beyond the sanitizers'
// own checks, the promises the Win32 side relies on are checked on every input.
#include <cstdint>
#include <cstdlib>

#include "skinplugin/skin/zip_reader.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  skin::MemorySink sink;
  const skin::ZipResult r = skin::ExtractAllFlat({data, size}, sink);
  Require(r.written.size() == sink.files.size());
  Require(r.written.size() <= skin::kZipMaxEntries);
  uint64_t total = 0;
  for (size_t i = 0; i < sink.files.size(); ++i) {
    const skin::MemorySink::File& f = sink.files[i];
    // Every name written is a plain file name, and no two of them are one file on Windows.
    const skin::ReducedName again = skin::ReduceEntryName(f.name.bytes);
    Require(again.verdict == skin::NameVerdict::kFile && again.name == f.name.bytes);
    for (size_t j = 0; j < i; ++j) Require(!skin::SameFileName(sink.files[j].name, f.name));
    Require(f.bytes.size() <= skin::kZipMaxEntryBytes);
    total += f.bytes.size();
  }
  Require(total <= skin::kZipMaxTotalBytes);
  for (const skin::ZipIssue& issue : r.problems) Require(skin::ZipProblemText(issue.problem)[0] != '\0');
  // Unpacking on demand, where it takes the archive, gives the same files and problems.
  skin::LazyZip lazy;
  if (lazy.Open({data, size})) {
    std::vector<uint8_t> out;
    // Looked up by each written name as the loaders look files up (a name may find another
    // file, or none: the lookup takes it as UTF-8).
    for (const skin::MemorySink::File& f : sink.files) {
      const skin::MemorySink::File* found = sink.Find(f.name.bytes);
      const bool read = lazy.Read(f.name.bytes, skin::kZipMaxEntryBytes, out);
      Require(read == (found != nullptr) && lazy.Has(f.name.bytes) == read);
      if (read) Require(out == found->bytes);
    }
    lazy.CheckRest();
    const std::vector<skin::ZipIssue> lazy_problems = lazy.Problems();
    Require(lazy_problems.size() == r.problems.size());
    for (size_t i = 0; i < lazy_problems.size(); ++i)
      Require(lazy_problems[i].problem == r.problems[i].problem && lazy_problems[i].entry == r.problems[i].entry);
  }
  return 0;
}
