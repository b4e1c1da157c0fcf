// libFuzzer target: any bytes as a FLAC, Ogg, MPEG-4 or WMA file's tag blocks. Beyond the
// sanitizers' checks: a tag is never longer than the file that holds it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plugins/decoder/mf/container_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const quor::MemorySource src(std::vector<uint8_t>(data, data + size));
  const quor::mf::ContainerTags t = quor::mf::ReadContainerTags(src);
  // UTF-16 text grows by at most half again on its way to UTF-8.
  if (t.title.size() + t.artist.size() > size * 3 / 2 + 4) std::abort();
  const quor::mf::ContainerTags v = quor::mf::ParseVorbisComment(data, size);
  if (v.title.size() + v.artist.size() > size) std::abort();
  return 0;
}
