// Conversions at the edge between the program's 8-bit ANSI texts, UTF-8 source literals and
// the wide Win32 API.
#pragma once
#include <string>

namespace codec {

std::wstring Utf8ToWide(const std::string& s);
std::wstring AnsiToWide(const std::string& s);
std::string WideToAnsi(const std::wstring& s);
std::string Utf8ToAnsi(const std::string& s);
std::string WideToUtf8(const std::wstring& s);

}  // namespace codec
