#include "plugins/decoder/mf/media_formats.h"

#include <algorithm>

namespace quor::mf {

namespace {
// Plug-ins every file needs on Wine's GStreamer path: type finding, decodebin, sample conversion.
const std::vector<std::string> kTypeFind = {"libgsttypefindfunctions.so"};
const std::vector<std::string> kPlayback = {"libgstplayback.so"};
const std::vector<std::string> kConvert = {"libgstaudioconvert.so"};
const std::vector<std::string> kAacDecoder = {"libgstlibav.so", "libgstfaad.so", "libgstfdkaac.so"};
}  // namespace

const std::vector<PlatformFormat>& PlatformFormats() {
  static const std::vector<PlatformFormat> table = {
      {"FLAC", {".flac"}, {{"libgstaudioparsers.so"}, {"libgstflac.so", "libgstlibav.so"}}},
      {"Ogg Vorbis", {".ogg", ".oga"}, {{"libgstogg.so"}, {"libgstvorbis.so", "libgstlibav.so"}}},
      {"Opus", {".opus"}, {{"libgstogg.so"}, {"libgstopus.so", "libgstlibav.so"}}},
      {"MPEG-4 audio", {".m4a", ".m4b"}, {{"libgstisomp4.so"}, kAacDecoder}},
      {"AAC", {".aac"}, {{"libgstaudioparsers.so"}, kAacDecoder}},
      {"Windows Media Audio", {".wma"}, {{"libgstasf.so"}, {"libgstlibav.so"}}},
      {"AIFF", {".aif", ".aiff"}, {{"libgstaiff.so"}}},
  };
  return table;
}

const PlatformFormat* FormatOfExtension(const std::string& ext) {
  for (const auto& f : PlatformFormats())
    if (Contains(f.exts, ext)) return &f;
  return nullptr;
}

std::vector<std::string> OpenableExtensions(const MachineLookups& machine) {
  auto has_any = [&](const std::vector<std::string>& group) {
    return std::any_of(group.begin(), group.end(),
                       [&](const std::string& file) { return machine.gst_has && machine.gst_has(file); });
  };
  const bool gst_base = machine.gst_fallback && has_any(kTypeFind) && has_any(kPlayback) && has_any(kConvert);
  std::vector<std::string> out;
  for (const auto& f : PlatformFormats()) {
    const bool gst_ok = gst_base && std::all_of(f.gst_needs.begin(), f.gst_needs.end(), has_any);
    for (const auto& ext : f.exts) {
      const bool registered = machine.handler_registered && machine.handler_registered(ext);
      if ((registered || gst_ok) && !Contains(out, ext)) out.push_back(ext);
    }
  }
  return out;
}

std::string FilterText(const std::vector<std::string>& platform_exts) {
  std::vector<std::string> seen = {".wav", ".mp3"};
  std::string text = "*.wav;*.mp3;";
  for (const auto& ext : platform_exts) {
    if (ext.size() < 2 || ext[0] != '.' || Contains(seen, ext)) continue;
    seen.push_back(ext);
    text += "*" + ext + ";";
  }
  return text;
}

bool Contains(const std::vector<std::string>& exts, const std::string& ext) {
  return std::find(exts.begin(), exts.end(), ext) != exts.end();
}

}  // namespace quor::mf
