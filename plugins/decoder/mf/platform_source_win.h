// Files of the formats in media_formats.h played through the system's media decoders (the
// Media Foundation source reader). COM and Media Foundation live on a thread of the decoder's
// own, started on first need; readers are made and released there. A source's samples are read
// on the playback thread, a member of that thread's multi-threaded apartment.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "plugins/decoder/sources_win.h"

namespace quor::mf {

// The extensions this machine opens through the system, found once without opening a file.
const std::vector<std::string>& PlatformExtensions();

// The path's extension is one of PlatformExtensions().
bool HandlesPath(const std::string& ansi_path);

MediaFacts ProbePlatform(const std::string& ansi_path);

// Null with facts->error set when the system cannot decode the file.
std::unique_ptr<PcmSource> OpenPlatformSource(const std::string& ansi_path, MediaFacts* facts);

// Starts the media thread ahead of the first file; EndMediaThread stops it (both idempotent).
void StartMediaThread();
void EndMediaThread();

}  // namespace quor::mf
