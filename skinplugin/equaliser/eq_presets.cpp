/*
 * Translates presets between gains in memory and the byte records of a preset file, and stores or
 * finds them by name. Writing and reading mirror each other through ByteOfGain and GainOfByte, and
 * both move the preamp between index 0 in memory and the last byte of a record. StorePreset relies
 * on FindPreset to choose between replacing and appending.
 */
#include "skinplugin/equaliser/eq_presets.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace equaliser {
namespace {

// The format's own header: real files carry exactly this text, so it is written as it is.
constexpr char kHeaderText[] = "Winamp EQ library file v1.1\x1A!--";
constexpr size_t kHeaderSize = sizeof(kHeaderText) - 1;
static_assert(kHeaderSize == 31);

constexpr int kTop = 0, kMiddle = 32, kBottom = 63;

// Folds only A to Z; other bytes, such as accented ANSI letters, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// The middle is 0 dB; 32 steps above it and 31 below, each half its own straight line, so 0,
// 32 and 63 are exactly +12, 0 and -12 dB and every byte survives a round trip through tenths.
int32_t GainOfByte(uint8_t value) {
  // Byte 29 gives 3 * 120 / 32 = 11.25, so 11; byte 40 gives -(8 * 120 / 31), so -31.
  const int b = std::min<int>(value, kBottom);
  if (b <= kMiddle) return static_cast<int32_t>(std::lround((kMiddle - b) * 120.0 / (kMiddle - kTop)));
  return -static_cast<int32_t>(std::lround((b - kMiddle) * 120.0 / (kBottom - kMiddle)));
}

uint8_t ByteOfGain(int32_t tenths) {
  // Clamping first keeps the result within 0 to 63. -31 gives 32 + 31 * 31 / 120, so 40 again.
  const int32_t t = ClampGain(tenths);
  if (t >= 0) return static_cast<uint8_t>(kMiddle - std::lround(t * (kMiddle - kTop) / 120.0));
  return static_cast<uint8_t>(kMiddle + std::lround(-t * (kBottom - kMiddle) / 120.0));
}

std::string WritePresetFile(std::span<const Preset> presets) {
  std::string out(kHeaderText, kHeaderSize);
  for (const Preset& p : presets) {
    // At most 256 bytes of the name are kept, so the padding always leaves a zero in the 257-byte
    // field. For a name without a zero find gives npos, and the minimum then picks 256.
    std::string name = p.name.substr(0, std::min(p.name.find('\0'), kPresetNameField - 1));
    name.resize(kPresetNameField, '\0');
    out += name;
    for (int band = 1; band < kGainCount; ++band) out += static_cast<char>(ByteOfGain(p.gains[band]));
    out += static_cast<char>(ByteOfGain(p.gains[0]));
  }
  return out;
}

std::optional<std::vector<Preset>> ReadPresetFile(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderSize ||
      std::memcmp(bytes.data(), kHeaderText, kHeaderSize) != 0)
    return std::nullopt;
  std::vector<Preset> out;
  // The offset advances only over a full record, so it never passes the size and the unsigned
  // subtraction cannot wrap. With 299 bytes, 268 remain at first and 0 after one round.
  for (size_t at = kHeaderSize; bytes.size() - at >= kPresetRecord; at += kPresetRecord) {
    const char* field = reinterpret_cast<const char*>(bytes.data() + at);
    Preset p;
    // strnlen stops at the field's end, so a name with no zero does not run on into the gains.
    p.name.assign(field, strnlen(field, kPresetNameField));
    const uint8_t* values = bytes.data() + at + kPresetNameField;
    for (int band = 1; band < kGainCount; ++band) p.gains[band] = GainOfByte(values[band - 1]);
    p.gains[0] = GainOfByte(values[10]);
    out.push_back(std::move(p));
  }
  // A header alone gives an empty list, not nothing; LoadLibrary accepts that, LoadEqfFile refuses
  // it.
  return out;
}

std::vector<Preset> BuiltInPresets() {
  // Gains in whole decibels: preamp, then 60 Hz ... 16 kHz. A boost-heavy preset lowers the
  // preamp so that it does not merely get louder.
  struct Row {
    const char* name;
    int db[kGainCount];
  };
  static constexpr Row kRows[] = {
      {"Flat", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Classical", {0, 0, 0, 0, 0, 0, 0, -4, -4, -4, -6}},
      {"Club", {0, 0, 0, 4, 3, 3, 3, 2, 0, 0, 0}},
      {"Dance", {-1, 6, 4, 1, 0, 0, -3, -4, -4, 0, 0}},
      {"Full Bass", {-3, 6, 6, 6, 3, 1, -2, -4, -6, -6, -6}},
      {"Full Bass & Treble", {-3, 4, 3, 0, -4, -3, 1, 5, 7, 7, 7}},
      {"Full Treble", {-4, -6, -6, -6, -2, 1, 6, 9, 9, 9, 10}},
      {"Laptop Speakers/Headphones", {-2, 3, 7, 3, -2, -1, 1, 3, 6, 8, 9}},
      {"Large Hall", {0, 6, 6, 3, 3, 0, -3, -3, -3, 0, 0}},
      {"Live", {0, -3, 0, 2, 3, 3, 3, 2, 1, 1, 1}},
      {"Party", {0, 4, 4, 0, 0, 0, 0, 0, 0, 4, 4}},
      {"Pop", {0, -1, 3, 4, 5, 3, 0, -1, -1, -1, -1}},
      {"Reggae", {0, 0, 0, 0, -3, 0, 4, 4, 0, 0, 0}},
      {"Rock", {-1, 5, 3, -3, -5, -2, 2, 5, 6, 6, 6}},
      {"Ska", {0, -1, -3, -2, 0, 2, 3, 5, 6, 7, 6}},
      {"Soft", {0, 3, 1, 0, -1, 0, 2, 5, 6, 7, 8}},
      {"Soft Rock", {0, 2, 2, 1, 0, -2, -3, -2, 0, 1, 5}},
      {"Techno", {-1, 5, 3, 0, -3, -3, 0, 5, 6, 6, 5}},
  };
  std::vector<Preset> out;
  for (const Row& r : kRows) {
    Preset p;
    p.name = r.name;
    for (int i = 0; i < kGainCount; ++i) p.gains[i] = r.db[i] * 10;
    out.push_back(std::move(p));
  }
  return out;
}

size_t StorePreset(std::vector<Preset>& library, Preset preset) {
  // The name is looked up before preset is moved from. A match keeps its place but takes the new
  // spelling: storing "rock" in the built-in set replaces "Rock" at index 13.
  if (const auto at = FindPreset(library, preset.name)) {
    library[*at] = std::move(preset);
    return *at;
  }
  library.push_back(std::move(preset));
  return library.size() - 1;
}

// The first match wins when a file that was read holds duplicate names.
std::optional<size_t> FindPreset(std::span<const Preset> library, std::string_view name) {
  for (size_t i = 0; i < library.size(); ++i) {
    if (SameName(library[i].name, name)) return i;
  }
  return std::nullopt;
}

}  // namespace equaliser
