/*
 * Reads and writes INI files and reads back the call logs the tests check. IniValue and IniWrite
 * go through the Windows profile functions, while IniEntries parses the raw bytes itself and so
 * shows what the file really holds. ReadCalls turns a log into Call records that the counting and
 * finding helpers work on, and WaitForCalls repeats it until enough calls of one name have
 * arrived.
 */
#include <windows.h>

#include "tests/wine/support/wine_support_win.h"

namespace wt {

// The default text stands for "no such key", so a key that is present but empty gives an empty
// string, not nullopt. The path should be a full one: the profile functions look for a bare name
// in the Windows directory.
std::optional<std::string> IniValue(const std::wstring& path, const std::string& section,
                                    const std::string& key) {
  const std::string file = WideToAnsi(path);
  char buf[4096];
  const char* none = "\x01<none>\x01";
  GetPrivateProfileStringA(section.c_str(), key.c_str(), none, buf, sizeof buf, file.c_str());
  if (std::string(buf) == none) return std::nullopt;
  return std::string(buf);
}

bool IniWrite(const std::wstring& path, const std::string& section, const std::string& key,
              const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                    WideToAnsi(path).c_str()) != 0;
}

// Keeps file order and repeated keys. Keys before the first header get an empty section name.
std::vector<IniEntry> IniEntries(const std::wstring& path) {
  std::vector<IniEntry> entries;
  const std::string text = ReadBytes(path);
  std::string section;
  size_t start = 0;
  auto trim = [](std::string s) {
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t\r") + 1);
    return s;
  };
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      section = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      continue;
    }
    // Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    entries.push_back({section, trim(line.substr(0, eq)), trim(line.substr(eq + 1))});
  }
  return entries;
}

std::vector<call_log::Call> ReadCalls(const std::wstring& path) {
  std::vector<call_log::Call> calls;
  const std::string text = ReadBytes(path);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // a line still being written
    // Lines that do not parse are skipped.
    if (auto call = call_log::Parse(std::string_view(text).substr(start, end - start)))
      calls.push_back(std::move(*call));
    start = end + 1;
  }
  return calls;
}

size_t CountCalls(const std::vector<call_log::Call>& calls, const std::string& name) {
  size_t n = 0;
  for (const call_log::Call& c : calls) n += c.name == name;
  return n;
}

// The pointer leads into the caller's vector, so it holds only while that vector lives unchanged;
// null if no call has the name.
const call_log::Call* FindCall(const std::vector<call_log::Call>& calls, const std::string& name) {
  for (const call_log::Call& c : calls)
    if (c.name == name) return &c;
  return nullptr;
}

std::vector<std::string> CallNames(const std::vector<call_log::Call>& calls) {
  std::vector<std::string> names;
  for (const call_log::Call& c : calls) names.push_back(c.name);
  return names;
}

std::vector<call_log::Call> WaitForCalls(const std::wstring& path, const std::string& name,
                                         size_t count, DWORD timeout_ms) {
  std::vector<call_log::Call> calls;
  WaitUntil(
      [&] {
        calls = ReadCalls(path);
        return CountCalls(calls, name) >= count;
      },
      timeout_ms, 10);
  // On a timeout this is the last reading, possibly with fewer calls than asked for, so callers
  // check the count themselves.
  return calls;
}

}  // namespace wt
