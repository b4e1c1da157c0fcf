// Title and artist read from the containers the system decodes but may not describe (Wine's
// media sources have no property store): Vorbis comments in FLAC and Ogg, the iTunes-style
// list in MPEG-4, the ASF header's content description in WMA. Bounded: a damaged or hostile file gives no tags, never a long walk.
#pragma once
#include <string>

#include "plugins/decoder/byte_source.h"

namespace quor::mf {

struct ContainerTags {
  std::string title, artist;  // UTF-8
};

ContainerTags ReadContainerTags(const ByteSource& bytes);

// A download cut short, told from its container: an MPEG-4 file (it starts with an ftyp box)
// without its moov box, the index a player needs, or an ASF (WMA) file whose header object ends
// past the end of the file. Wine's GStreamer source has been seen to hang on such files.
bool CutContainer(const ByteSource& bytes);

// One Vorbis comment block (vendor, count, "KEY=value" entries; little-endian lengths).
ContainerTags ParseVorbisComment(const uint8_t* p, size_t n);

}  // namespace quor::mf
