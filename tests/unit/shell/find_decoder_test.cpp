// Which decoder takes a file: extension from the last dot after the last "\" or ":",
// lower-cased, found as a plain substring of a lower-cased filter.
#include <gtest/gtest.h>

#include "shell/plugins/find_decoder.h"

namespace {

struct FindCase {
  const char* note;
  const char* name;
  std::vector<std::string> filters;
  int slot;
};

const std::vector<std::string> kFilters = {"*.wav;*.mid;", "*.mp3;*.mp2;", "*.MP3;*.ogg;"};

const FindCase kCases[] = {
    {"plain extension", "C:\\Music\\song.wav", kFilters, 0},
    {"first matching slot wins", "C:\\Music\\song.mp3", kFilters, 1},
    {".mp is found inside .mp3", "C:\\Music\\song.mp", kFilters, 1},
    {"upper-case extension", "C:\\Music\\SONG.OGG", kFilters, 2},
    {"upper-case filter", "a.ogg", {"*.OGG;"}, 0},
    {"no extension matches nothing", "C:\\Music\\song", kFilters, -1},
    {"a dot in a folder name is not an extension", "C:\\My.Music\\song", kFilters, -1},
    {"a dot before a drive colon is not an extension", "x.wav:song", kFilters, -1},
    {"dots in folders, extension in the name", "C:\\a.mp3\\b.wav\\track.mid", kFilters, 0},
    {"network address", "http://radio.example/live.mp3", kFilters, 1},
    {"a lone final dot is the extension \".\"", "C:\\song.", kFilters, 0},
    {"empty name", "", kFilters, -1},
    {"no decoders", "song.mp3", {}, -1},
    {"extension not offered", "song.flac", kFilters, -1},
    {"a decoder without filter text is skipped", "song.wav", {"", "*.wav;"}, 1},
};

TEST(FindDecoder, Table) {
  for (const FindCase& c : kCases)
    EXPECT_EQ(plugins::FindDecoder(c.name, c.filters), c.slot) << c.note;
}

// Stations' addresses rarely end in a file type: the first decoder that opens addresses takes
// them; one whose extension a filter lists still goes to that decoder.
TEST(FindDecoder, AddressesWithoutAFileTypeGoToTheFirstDecoderOfAddresses) {
  const std::vector<bool> opens = {false, true, true};
  const struct {
    const char* address;
    int slot;
  } cases[] = {
      {"http://radio.example:8000/live", 1},
      {"https://stream.example.com/", 1},
      {"http://radio.example/station.ogg", 2},
      {"http://radio.example/a.wav", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plugins::FindAddressDecoder(c.address, kFilters, opens), c.slot) << c.address;
  EXPECT_EQ(plugins::FindAddressDecoder("http://radio.example:8000/live", kFilters,
                                        {false, false, false}),
            -1)
      << "no decoder opens addresses";
}

TEST(FindDecoder, ExtensionIsLowerCasedFromTheLastDot) {
  EXPECT_EQ(plugins::DecoderExtension("C:\\A.B\\Song.Live.MP3"), ".mp3");
  EXPECT_EQ(plugins::DecoderExtension("D:song.WAV"), ".wav");
  EXPECT_EQ(plugins::DecoderExtension("C:\\A.B\\Song"), "");
}

}  // namespace
