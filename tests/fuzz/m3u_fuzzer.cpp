// libFuzzer target: any bytes as an M3U and as a PLS list. Whatever is read has no empty path
// and no line break in a text, and reads back the same once written again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/listformats/list_formats.h"

namespace {
namespace lf = list_formats;

void Check(std::string_view text, lf::ListKind kind) {
  const auto entries = lf::ReadList(text, kind, "C:\\Lists\\");
  for (const auto& e : entries) {
    if (e.path.empty()) std::abort();
    for (const std::string* s : {&e.path, &e.title})
      if (s->find_first_of("\r\n") != std::string::npos) std::abort();
  }
  const std::string written = kind == lf::ListKind::Pls ? lf::WritePls(entries) : lf::WriteM3u(entries);
  const auto again = lf::ReadList(written, kind, "D:\\Elsewhere\\");
  if (again.size() != entries.size()) std::abort();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (again[i].path != entries[i].path || again[i].title != entries[i].title ||
        again[i].seconds != entries[i].seconds)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const lf::Encoding encoding = lf::DetectEncoding(bytes, lf::ListKind::M3u);
  const std::string text = lf::DecodeText(bytes, encoding);
  Check(text, lf::ListKind::M3u);
  Check(text, lf::ListKind::Pls);
  return 0;
}
