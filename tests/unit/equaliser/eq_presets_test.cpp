#include "skinplugin/equaliser/eq_presets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace equaliser {
namespace {

// A preset record as the public description of the format lays it out: the name padded with
// zero bytes to 257, the ten band bytes (60 Hz first), the preamp byte.
std::string Record(const std::string& name, const std::vector<uint8_t>& bands, uint8_t preamp) {
  std::string r = name;
  r.resize(257, '\0');
  for (uint8_t b : bands) r += static_cast<char>(b);
  r += static_cast<char>(preamp);
  return r;
}

const std::string kHeader = std::string("Winamp EQ library file v1.1") + '\x1A' + "!--";

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(EqfFile, AOnePresetFileIs299BytesAndLoadsItsValues) {
  // 60 Hz at the top (+12 dB), 16 kHz at the bottom (-12 dB), the rest and the preamp at the
  // middle byte 0x20 (0 dB).
  const std::string file =
      kHeader + Record("Entry1", {0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x3F}, 0x20);
  ASSERT_EQ(file.size(), 299u);
  const auto presets = ReadPresetFile(Bytes(file));
  ASSERT_TRUE(presets);
  ASSERT_EQ(presets->size(), 1u);
  EXPECT_EQ((*presets)[0].name, "Entry1");
  const Gains want{0, 120, 0, 0, 0, 0, 0, 0, 0, 0, -120};
  EXPECT_EQ((*presets)[0].gains, want);
  EXPECT_EQ(WritePresetFile(*presets), file);  // byte for byte
}

TEST(EqfFile, ALibraryOfSeveralPresetsRoundTripsByteForByte) {
  const std::string file = kHeader +
                           Record("Rock", {0x0B, 0x12, 0x2C, 0x35, 0x25, 0x17, 0x0D, 0x0A, 0x0A, 0x0A}, 0x24) +
                           Record("Soft \x83\x5C", {0x18, 0x1C, 0x20, 0x23, 0x20, 0x1A, 0x12, 0x0F, 0x0C, 0x0B}, 0x20) +
                           Record("", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x3F);
  const auto presets = ReadPresetFile(Bytes(file));
  ASSERT_TRUE(presets);
  ASSERT_EQ(presets->size(), 3u);
  EXPECT_EQ((*presets)[1].name, "Soft \x83\x5C");  // ANSI names are kept as bytes
  EXPECT_EQ((*presets)[2].gains[0], -120);
  EXPECT_EQ(WritePresetFile(*presets), file);
}

TEST(EqfFile, EveryByteValueSurvivesARoundTripThroughTenths) {
  EXPECT_EQ(GainOfByte(0), 120);
  EXPECT_EQ(GainOfByte(32), 0);
  EXPECT_EQ(GainOfByte(63), -120);
  EXPECT_EQ(GainOfByte(16), 60);
  EXPECT_EQ(GainOfByte(200), -120);  // past the bottom counts as the bottom
  EXPECT_EQ(ByteOfGain(0), 32);
  EXPECT_EQ(ByteOfGain(120), 0);
  EXPECT_EQ(ByteOfGain(-120), 63);
  for (int b = 0; b <= 63; ++b) EXPECT_EQ(ByteOfGain(GainOfByte(static_cast<uint8_t>(b))), b) << b;
}

TEST(EqfFile, RealFilesQuirks) {
  // Text after the name's zero byte (a reused buffer) is not part of the name.
  std::string dirty = Record("Bass", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 32);
  dirty.replace(5, 4, "junk");
  auto presets = ReadPresetFile(Bytes(kHeader + dirty));
  ASSERT_TRUE(presets);
  EXPECT_EQ((*presets)[0].name, "Bass");
  EXPECT_EQ((*presets)[0].gains[1], GainOfByte(1));
  // A truncated last record is dropped, the whole ones before it stay.
  const std::string cut = kHeader + Record("A", std::vector<uint8_t>(10, 32), 32) + "B\0\0"s;
  presets = ReadPresetFile(Bytes(cut));
  ASSERT_TRUE(presets);
  EXPECT_EQ(presets->size(), 1u);
  // A header alone is an empty library; anything else is not the format.
  presets = ReadPresetFile(Bytes(kHeader));
  ASSERT_TRUE(presets);
  EXPECT_TRUE(presets->empty());
  EXPECT_FALSE(ReadPresetFile(Bytes("Winamp EQ library file v1.1\n!--Entry1")));
  EXPECT_FALSE(ReadPresetFile(Bytes("")));
  EXPECT_FALSE(ReadPresetFile(Bytes(std::string(299, '\0'))));
}

TEST(EqfFile, ANameLongerThanTheFieldIsCutToFitWithItsEndingZero) {
  Preset p;
  p.name = std::string(300, 'x');
  const std::string file = WritePresetFile(std::span<const Preset>(&p, 1));
  ASSERT_EQ(file.size(), 299u);
  EXPECT_EQ(file[31 + 255], 'x');
  EXPECT_EQ(file[31 + 256], '\0');
}

TEST(EqPresets, TheBuiltInSetHasTheClassicNamesAndValuesInRange) {
  const std::vector<Preset> set = BuiltInPresets();
  std::set<std::string> names;
  for (const Preset& p : set) {
    names.insert(p.name);
    for (int32_t g : p.gains) {
      EXPECT_GE(g, -120) << p.name;
      EXPECT_LE(g, 120) << p.name;
    }
  }
  for (const char* want : {"Flat", "Classical", "Club", "Dance", "Full Bass", "Full Bass & Treble",
                           "Full Treble", "Laptop Speakers/Headphones", "Large Hall", "Live",
                           "Party", "Pop", "Reggae", "Rock", "Ska", "Soft", "Soft Rock", "Techno"})
    EXPECT_TRUE(names.count(want)) << want;
  EXPECT_EQ(names.size(), set.size());
  EXPECT_EQ(set[0].gains, Gains{});  // Flat
}

TEST(EqPresets, StoringReplacesAPresetOfTheSameNameInAnyCase) {
  std::vector<Preset> lib = {{"Rock", {}}, {"Pop", {}}};
  Preset rock{"ROCK", {}};
  rock.gains[1] = 50;
  EXPECT_EQ(StorePreset(lib, rock), 0u);
  EXPECT_EQ(lib.size(), 2u);
  EXPECT_EQ(lib[0].gains[1], 50);
  EXPECT_EQ(StorePreset(lib, {"Mine", {}}), 2u);
  EXPECT_EQ(FindPreset(lib, "pop"), std::optional<size_t>(1));
  EXPECT_FALSE(FindPreset(lib, "Jazz"));
}

}  // namespace
}  // namespace equaliser
