/*
 * Shows the decoder's message boxes and its settings dialog, and reads the [Output] settings back.
 * Each getter reads the INI file afresh, so a length saved by the dialog counts from the next call
 * on. The dialog's template is built in memory, and its procedure gets the module handle through a
 * PrefsState on the caller's stack, which outlives the dialog because the call is modal.
 */
#include "plugins/decoder/decoder_dialogs_win.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/text_codec_win.h"
#include "plugins/decoder/decoder_texts.h"

namespace quor {

namespace {

// Swaps the module's extension for .ini, so C:\p\dec.dll gives C:\p\dec.ini.
std::wstring IniPath(HINSTANCE module) {
  wchar_t buf[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameW(module, buf, MAX_PATH * 2);
  std::wstring p(buf, n);
  size_t dot = p.rfind(L'.');
  if (dot != std::wstring::npos) p.resize(dot);
  return p + L".ini";
}

// A dialog template made in memory: no resource script for one small box.
class DialogTemplate {
 public:
  // Windows parses these fields by position: header, menu, class, title, then the point size and
  // font name that DS_SETFONT calls for.
  DialogTemplate(const wchar_t* title, short w, short h) {
    Align(4);
    DLGTEMPLATE t{};
    t.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = w;
    t.cy = h;
    Add(&t, sizeof t);
    Word(0);  // no menu
    Word(0);  // default class
    Text(title);
    Word(9);
    Text(L"MS Shell Dlg");
  }
  void Control(WORD id, WORD cls, DWORD style, short x, short y, short w, short h,
               const wchar_t* text) {
    // Each item must start on a DWORD boundary, and the text before it can end on any even offset.
    Align(4);
    DLGITEMTEMPLATE it{};
    it.style = style | WS_CHILD | WS_VISIBLE;
    it.x = x; it.y = y; it.cx = w; it.cy = h; it.id = id;
    Add(&it, sizeof it);
    // 0xFFFF marks the next word as a predefined class atom instead of a class name.
    Word(0xFFFF);
    Word(cls);
    Text(text);
    Word(0);
    // The header's item count must match the items appended. The cast is made anew each time
    // because the vector may have moved its bytes.
    reinterpret_cast<DLGTEMPLATE*>(bytes_.data())->cdit++;
  }
  // Valid until the next Control call, which can reallocate the bytes.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void Add(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  void Word(WORD w) { Add(&w, 2); }
  // Copies the terminator too; a wchar_t is two bytes on Windows.
  void Text(const wchar_t* s) { Add(s, (wcslen(s) + 1) * 2); }
  void Align(size_t a) { while (bytes_.size() % a) bytes_.push_back(0); }
  std::vector<uint8_t> bytes_;
};

constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;
constexpr int kBufferEdit = 100;

struct PrefsState {
  HINSTANCE module;
};

INT_PTR CALLBACK PrefsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      // Kept with the dialog because the later WM_COMMAND does not carry this pointer.
      SetWindowLongPtrW(dlg, DWLP_USER, lp);
      auto* st = reinterpret_cast<PrefsState*>(lp);
      SetDlgItemInt(dlg, kBufferEdit, static_cast<UINT>(BufferMs(st->module)), FALSE);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        auto* st = reinterpret_cast<PrefsState*>(GetWindowLongPtrW(dlg, DWLP_USER));
        BOOL ok = FALSE;
        UINT v = GetDlgItemInt(dlg, kBufferEdit, &ok, FALSE);
        // An empty field leaves ok FALSE. Returning without EndDialog keeps the box open for
        // another try.
        if (!ok || v < 50 || v > 2000) {
          MessageBoxW(dlg, L"缓冲长度须在 50 到 2000 毫秒之间。\nThe buffer length must be 50 to 2000 ms.",
                      kDecoderTitle, MB_OK | MB_ICONWARNING);
          return TRUE;
        }
        wchar_t text[16];
        swprintf(text, 16, L"%u", v);
        WritePrivateProfileStringW(L"Output", L"BufferMs", text, IniPath(st->module).c_str());
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

int BufferMs(HINSTANCE module) {
  int v = static_cast<int>(GetPrivateProfileIntW(L"Output", L"BufferMs", kDefaultBufferMs,
                                                 IniPath(module).c_str()));
  // The file may hold a number the dialog would refuse: 10 becomes 50, and 5000 becomes 2000.
  return std::clamp(v, 50, 2000);
}

int BufferCount(HINSTANCE module) {
  int v = static_cast<int>(GetPrivateProfileIntW(L"Output", L"Buffers", 4, IniPath(module).c_str()));
  // An entry of 1 becomes 2, and 20 becomes 8.
  return std::clamp(v, 2, 8);
}

OutputKind OutputChoice(HINSTANCE module) {
  wchar_t text[32] = {};
  GetPrivateProfileStringW(L"Output", L"Device", L"", text, 32, IniPath(module).c_str());
  std::string ascii;
  // A character beyond ASCII becomes '?', since cutting it to one byte could turn it into a
  // letter.
  for (const wchar_t* c = text; *c; ++c) ascii += *c < 128 ? static_cast<char>(*c) : '?';
  return ParseOutputKind(ascii);
}

void ShowDecoderAbout() {
  MessageBoxW(GetActiveWindow(),
              L"Sonarelle 音频解码器\nSonarelle audio decoder\n\n"
              L"WAV (PCM 8/16/24/32-bit) and MP3 (through the system's MP3 codec), "
              L"played through the system's sound output (WASAPI or waveOut).",
              kDecoderTitle, MB_OK | MB_ICONINFORMATION);
}

void ShowDecoderPreferences(HINSTANCE module) {
  DialogTemplate t(L"Sonarelle audio decoder", 200, 70);
  t.Control(0xFFFF, kStatic, SS_LEFT, 8, 8, 184, 10, L"每个输出缓冲的长度 / Length of each output buffer:");
  t.Control(kBufferEdit, kEdit, WS_BORDER | WS_TABSTOP | ES_NUMBER, 8, 22, 50, 13, L"");
  t.Control(0xFFFF, kStatic, SS_LEFT, 62, 24, 130, 10, L"毫秒 / ms (50-2000)");
  t.Control(IDOK, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 86, 48, 50, 14, L"确定");
  t.Control(IDCANCEL, kButton, BS_PUSHBUTTON | WS_TABSTOP, 142, 48, 50, 14, L"取消");
  PrefsState st{module};
  // The result is not needed: PrefsProc has already written the setting when OK closes the box.
  DialogBoxIndirectParamW(module, t.Get(), GetActiveWindow(), PrefsProc,
                          reinterpret_cast<LPARAM>(&st));
}

void ShowFileInfo(const std::string& ansi_path, const MediaFacts& f, bool no_device) {
  std::wstring text = L"文件 / File: " + codec::AnsiToWide(ansi_path) + L"\n";
  // A failed probe shows its error in place of the format lines; title and artist still follow
  // when they were found.
  if (!f.ok) {
    text += L"无法播放 / Cannot be played: " + codec::AnsiToWide(f.error) + L"\n";
  } else {
    wchar_t line[256];
    // In this wide format %hs takes narrow strings and %ls wide ones.
    swprintf(line, 256,
             L"格式 / Format: %hs%ls\n采样率 / Rate: %d Hz\n声道 / Channels: %d\n"
             L"位数 / Bits: %d\n比特率 / Bit rate: %d kbit/s\n长度 / Length: %hs\n",
             f.kind.c_str(), f.vbr ? L" (VBR)" : L"", f.rate, f.channels, f.bits, f.kbps,
             HumanTime(f.length_ms).c_str());
    text += line;
  }
  if (!f.title_ansi.empty()) text += L"标题 / Title: " + codec::AnsiToWide(f.title_ansi) + L"\n";
  if (!f.artist_ansi.empty()) text += L"艺术家 / Artist: " + codec::AnsiToWide(f.artist_ansi) + L"\n";
  if (no_device) text += L"\n找不到音频输出设备 / No audio output device.\n";
  MessageBoxW(GetActiveWindow(), text.c_str(), kDecoderTitle, MB_OK | MB_ICONINFORMATION);
}

}  // namespace quor
