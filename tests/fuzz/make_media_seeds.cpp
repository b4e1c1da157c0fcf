// Writes the decoder fuzzers' seed corpora from the unit tests' fixture builders.
//   make_media_seeds <wav dir> <mp3 dir>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/unit/decoder/media_fixture.h"

namespace fs = std::filesystem;
using namespace fixture;

namespace {

// Builds small WAV and MP3 files in memory with the fixture functions and saves them as starting
// inputs for fuzzing. main needs both directories, creates them if missing, and passes each
// finished byte block to Save, which replaces a file of the same name.
void Save(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const fs::path wav = argv[1], mp3 = argv[2];
  fs::create_directories(wav);
  fs::create_directories(mp3);
  int n = 0;
  // Gives plain0 to plain7, with the channel count changing fastest: plain5 is 24 bits with two
  // channels.
  for (int bits : {8, 16, 24, 32})
    for (int ch : {1, 2}) Save(wav / ("plain" + std::to_string(n++)), Wav(ch, 8000, bits, 20));
  Bytes odd;
  // A body of seven bytes has an odd length, which RIFF pads to eight, and it stands ahead of the
  // format chunk.
  Chunk(odd, "LIST", Bytes(7, 'x'));
  Chunk(odd, "fmt ", FmtPcm(2, 44100, 16, true));
  Chunk(odd, "fact", Bytes(4, 0));
  Chunk(odd, "data", Tone(2, 44100, 16, 10));
  Save(wav / "extensible_list_fact", Riff(odd));

  const Bytes tag = Id3v2(3, {{"TIT2", Latin("Song")}, {"TPE1", Latin("Band")}}, 64);
  Save(mp3 / "cbr", Mp3Stream(12));
  Save(mp3 / "xing_toc", Mp3Stream(12, "Xing", true));
  Save(mp3 / "info_tagged", Cat({tag, Mp3Stream(12, "Info"), Id3v1("T", "A")}));
  Save(mp3 / "v24_footer", Cat({Id3v2(4, {{"TIT2", Latin("x")}}, 8, true), Mp3Stream(6)}));
  Save(mp3 / "v22", Cat({Id3v2(2, {{"TT2", Latin("x")}}, 0), Mp3Stream(6)}));
  Bytes vbri = Mp3Frame(0xFB, 0x90, 0x64, 417);
  // A VBRI header sits 32 bytes after the four-byte frame header, hence offset 36.
  std::memcpy(&vbri[36], "VBRI", 4);
  Save(mp3 / "vbri", Cat({vbri, Mp3Stream(6)}));
  return 0;
}
