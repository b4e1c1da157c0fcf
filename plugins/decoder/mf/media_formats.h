// The formats the decoder hands to the system's media decoders, and the file filter built from
// what this machine can open. No Windows headers: the look-ups come in as functions.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace quor::mf {

struct PlatformFormat {
  const char* name;                 // for the file information box ("FLAC")
  std::vector<std::string> exts;    // lower case, with the dot
  // GStreamer plug-in files a Wine without a registered handler needs: every group must have
  // one of its files present.
  std::vector<std::vector<std::string>> gst_needs;
};

// The audio formats tried through the system; WAV and MP3 are not among them.
const std::vector<PlatformFormat>& PlatformFormats();

// The format an extension belongs to, or null.
const PlatformFormat* FormatOfExtension(const std::string& ext);

// How this machine answers, without opening a media file:
//   handler_registered(ext)  the system has a byte-stream handler registered for the extension
//   gst_fallback             the system hands unregistered extensions to GStreamer (Wine)
//   gst_has(file)            that GStreamer plug-in file is installed
struct MachineLookups {
  std::function<bool(const std::string& ext)> handler_registered;
  bool gst_fallback = false;
  std::function<bool(const std::string& file)> gst_has;
};

// The extensions of PlatformFormats() this machine can open, in the table's order.
std::vector<std::string> OpenableExtensions(const MachineLookups& machine);

// "*.wav;*.mp3;" followed by "*.ext;" for each extension given, none twice.
std::string FilterText(const std::vector<std::string>& platform_exts);

bool Contains(const std::vector<std::string>& exts, const std::string& ext);

}  // namespace quor::mf
