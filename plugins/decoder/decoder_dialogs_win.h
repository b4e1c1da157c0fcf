// The decoder's own windows: about box, preferences (output buffer length, kept in an INI file
// beside the plug-in) and the file information box. All modal on the calling thread.
#pragma once
#include <windows.h>

#include <string>

#include "plugins/decoder/output/output_plan.h"
#include "plugins/decoder/sources_win.h"

namespace quor {

inline constexpr wchar_t kDecoderTitle[] = L"Sonarelle audio decoder";
inline constexpr int kDefaultBufferMs = 300;

void ShowDecoderAbout();
void ShowDecoderPreferences(HINSTANCE module);
// Each of the two output buffers' length in milliseconds, 50 to 2000.
int BufferMs(HINSTANCE module);
// How many buffers share that latency: [Output] Buffers, 2-8, 4 when absent.
int BufferCount(HINSTANCE module);
// Which sound device plays: [Output] Device, "wasapi" or "waveout"; the other is the fallback.
OutputKind OutputChoice(HINSTANCE module);
void ShowFileInfo(const std::string& ansi_path, const MediaFacts& facts, bool no_device);

}  // namespace quor
