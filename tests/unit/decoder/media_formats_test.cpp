// Which of the system's formats a machine is said to open, and the filter text built from them.
#include <gtest/gtest.h>

#include <set>

#include "plugins/decoder/mf/media_formats.h"

namespace {

using quor::mf::FilterText;
using quor::mf::MachineLookups;
using quor::mf::OpenableExtensions;

// Describes a computer by plain sets of names, so the answers do not depend on where the tests
// run. Machine() wraps those sets in the lookup functions that OpenableExtensions is given, and
// With() adds the GStreamer files that the plug-in cases share. Extensions travel with a leading
// dot and in lower case, both into FilterText and into FormatOfExtension.
TEST(FilterText, OwnFormatsFirstThenEachExtensionOnce) {
  EXPECT_EQ(FilterText({}), "*.wav;*.mp3;");
  EXPECT_EQ(FilterText({".flac", ".ogg"}), "*.wav;*.mp3;*.flac;*.ogg;");
  // Only .flac and .m4a add a pattern: .mp3 and .wav already stand in front, the second .flac is a
  // repeat, and the empty text and "flac" have no leading dot.
  EXPECT_EQ(FilterText({".mp3", ".flac", ".flac", "", "flac", ".wav", ".m4a"}), "*.wav;*.mp3;*.flac;*.m4a;");
}

// The lambdas hold their own copies of the sets, because they are called after this function has
// returned and its parameters are gone.
MachineLookups Machine(std::set<std::string> handlers, bool wine, std::set<std::string> gst) {
  MachineLookups m;
  m.handler_registered = [handlers](const std::string& e) { return handlers.count(e) > 0; };
  m.gst_fallback = wine;
  m.gst_has = [gst](const std::string& f) { return gst.count(f) > 0; };
  return m;
}

const std::set<std::string> kGstBase = {"libgsttypefindfunctions.so", "libgstplayback.so", "libgstaudioconvert.so"};
// Takes its set by value, so the base names go into a copy and the caller's set stays as it was.
std::set<std::string> With(std::set<std::string> more) {
  more.insert(kGstBase.begin(), kGstBase.end());
  return more;
}

struct MachineCase {
  const char* note;
  MachineLookups machine;
  // Compared element by element, so the order counts too: .flac comes first although a sorted set
  // of handlers would start with .aac.
  std::vector<std::string> want;
};

TEST(OpenableExtensions, FollowWhatTheMachineHas) {
  const std::set<std::string> debian_full = With({"libgstaudioparsers.so", "libgstflac.so", "libgstogg.so",
      "libgstvorbis.so", "libgstopus.so", "libgstisomp4.so", "libgstlibav.so", "libgstasf.so", "libgstaiff.so"});
  // A handler counts for its own extension alone, so .ogg does not bring .oga with it, while a
  // working plug-in chain brings both. A demuxer without a decoder is not enough: libgstisomp4.so
  // gives .m4a only in the sets that also hold libav or faad. A registered handler still counts
  // when the plug-ins cannot be used, as .flac shows in the case without type finding.
  const MachineCase cases[] = {
      {"Windows 10: registered handlers only, video and own formats left out",
       Machine({".flac", ".m4a", ".mp4", ".aac", ".adts", ".wma", ".asf", ".mp3", ".wav"}, false, {}),
       {".flac", ".m4a", ".aac", ".wma"}},
      {"Windows with the web media extensions", Machine({".flac", ".ogg", ".opus", ".m4a"}, false, {}),
       {".flac", ".ogg", ".opus", ".m4a"}},
      {"plug-in files without Wine's fallback count for nothing", Machine({}, false, debian_full), {}},
      {"Wine with the Debian plug-in sets", Machine({}, true, debian_full),
       {".flac", ".ogg", ".oga", ".opus", ".m4a", ".m4b", ".aac", ".wma", ".aif", ".aiff"}},
      {"Wine with the base and good sets only (no libav, no ugly, no bad)",
       Machine({}, true, With({"libgstaudioparsers.so", "libgstflac.so", "libgstogg.so", "libgstvorbis.so",
                               "libgstopus.so", "libgstisomp4.so"})),
       {".flac", ".ogg", ".oga", ".opus"}},
      {"Wine with faad for AAC but no asf demuxer",
       Machine({}, true, With({"libgstisomp4.so", "libgstfaad.so", "libgstaudioparsers.so", "libgstlibav.so"})),
       {".flac", ".m4a", ".m4b", ".aac"}},
      {"Wine without type finding opens nothing by plug-ins", Machine({".flac"}, true, {"libgstflac.so",
       "libgstaudioparsers.so", "libgstplayback.so", "libgstaudioconvert.so"}), {".flac"}},
      {"Wine without GStreamer at all", Machine({}, true, {}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(OpenableExtensions(c.machine), c.want);
  }
}

TEST(FormatOfExtension, NamesTheSystemsFormatsOnly) {
  // ASSERT rather than EXPECT, since the next line dereferences the pointer and an unknown
  // extension gives null.
  ASSERT_NE(quor::mf::FormatOfExtension(".oga"), nullptr);
  EXPECT_STREQ(quor::mf::FormatOfExtension(".oga")->name, "Ogg Vorbis");
  ASSERT_NE(quor::mf::FormatOfExtension(".m4b"), nullptr);
  EXPECT_STREQ(quor::mf::FormatOfExtension(".m4b")->name, "MPEG-4 audio");
  EXPECT_EQ(quor::mf::FormatOfExtension(".mp3"), nullptr);
  EXPECT_EQ(quor::mf::FormatOfExtension(".wav"), nullptr);
  EXPECT_EQ(quor::mf::FormatOfExtension(".FLAC"), nullptr) << "extensions arrive lower-cased";
}

}  // namespace
