// Equaliser presets: the built-in set, and the classic preset file format that both a single
// preset file (.eqf) and a presets library use.
//
// The format: the text "Winamp EQ library file v1.1", byte 0x1A and "!--" (31 bytes), then per
// preset a 257-byte name field (the name, ANSI, ended and padded by zero bytes) and 11 bytes:
// the ten bands from 60 Hz up, then the preamp. A byte is a slider position, 0 at the top
// (+12 dB) and 63 at the bottom (-12 dB), 32 the middle (0 dB). A one-preset file is 299 bytes.
//
// Plain values and pure functions; any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skinplugin/equaliser/eq_model.h"

namespace equaliser {

struct Preset {
  std::string name;  // ANSI
  Gains gains{};     // [0] preamp, [1..10] bands
  friend bool operator==(const Preset&, const Preset&) = default;
};

inline constexpr size_t kPresetNameField = 257;
inline constexpr size_t kPresetRecord = kPresetNameField + 11;

uint8_t ByteOfGain(int32_t tenths);
int32_t GainOfByte(uint8_t value);

// The format's header text and the record of every preset in order.
std::string WritePresetFile(std::span<const Preset> presets);
// The presets of a file; none when the header is not the format's. A short last record is
// dropped, names are cut at their first zero byte, bytes past 63 count as 63.
std::optional<std::vector<Preset>> ReadPresetFile(std::span<const uint8_t> bytes);

// Flat, classical, club, dance, ... techno: what users of classic players expect to find.
std::vector<Preset> BuiltInPresets();

// Puts `preset` into `library`: replaces one of the same name (ASCII letters in any case),
// else appends. Returns its index.
size_t StorePreset(std::vector<Preset>& library, Preset preset);
// The index of a preset of that name, if any.
std::optional<size_t> FindPreset(std::span<const Preset> library, std::string_view name);

}  // namespace equaliser
