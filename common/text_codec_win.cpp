/*
 * Converts text between a code page and UTF-16 with one helper per direction; the public functions
 * only choose CP_UTF8 or CP_ACP. Empty input and a failed size query both give an empty string.
 */
#include "common/text_codec_win.h"

#include <windows.h>

namespace codec {
namespace {

std::wstring ToWide(UINT cp, const std::string& s) {
  if (s.empty()) return {};
  // The first call only measures. With an explicit length, n counts no terminator.
  const int n = MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string FromWide(UINT cp, const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string s(n > 0 ? n : 0, '\0');
  if (n > 0)
    WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
  return s;
}

}  // namespace

std::wstring Utf8ToWide(const std::string& s) { return ToWide(CP_UTF8, s); }
std::wstring AnsiToWide(const std::string& s) { return ToWide(CP_ACP, s); }
std::string WideToAnsi(const std::wstring& s) { return FromWide(CP_ACP, s); }
// Goes by way of UTF-16; characters the ANSI code page lacks are replaced or approximated.
std::string Utf8ToAnsi(const std::string& s) { return WideToAnsi(Utf8ToWide(s)); }
std::string WideToUtf8(const std::wstring& s) { return FromWide(CP_UTF8, s); }

}  // namespace codec
