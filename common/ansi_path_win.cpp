#include "common/ansi_path_win.h"

#include "common/text_codec_win.h"

namespace paths {

bool FitsAnsi(const std::wstring& wide) {
  if (wide.empty()) return true;
  BOOL lossy = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                    static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
  if (n <= 0 || lossy) return false;
  // A round trip catches what a code page maps without saying so.
  return codec::AnsiToWide(codec::WideToAnsi(wide)) == wide;
}

namespace {

std::wstring ShortForm(const std::wstring& wide) {
  const DWORD n = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (n == 0) return {};
  std::wstring out(n, L'\0');
  const DWORD got = GetShortPathNameW(wide.c_str(), out.data(), n);
  if (got == 0 || got >= n) return {};
  out.resize(got);
  return out;
}

}  // namespace

std::string AnsiPath(const std::wstring& wide) {
  if (FitsAnsi(wide)) return codec::WideToAnsi(wide);
  std::wstring shorter = ShortForm(wide);
  if (!shorter.empty() && FitsAnsi(shorter)) return codec::WideToAnsi(shorter);
  // Not there yet (a list about to be saved): the folder's short form and the name.
  const size_t slash = wide.find_last_of(L"\\/");
  if (slash != std::wstring::npos && slash > 0) {
    shorter = ShortForm(wide.substr(0, slash));
    if (!shorter.empty() && FitsAnsi(shorter))
      return codec::WideToAnsi(shorter + wide.substr(slash));
  }
  return codec::WideToAnsi(wide);
}

std::string AnsiName(const WIN32_FIND_DATAW& found) {
  const std::wstring name = found.cFileName;
  if (found.cAlternateFileName[0] == L'\0' || FitsAnsi(name)) return codec::WideToAnsi(name);
  return codec::WideToAnsi(found.cAlternateFileName);
}

}  // namespace paths
