// The call log of a test double: one line per call, written by the double, read by the tests.
//
//   <stamp>|<export>|<arg 1>|<arg 2>...
//
// stamp: the system's precise wall clock (GetSystemTimePreciseAsFileTime, 100 ns units) taken as
// the call begins, so lines of different doubles - and a test's own stamps - can be ordered.
// Texts are written as the caller passed them (ANSI code page); a '|', CR or LF inside an
// argument is written as '?' so that a line always splits back into the same fields.
// Platform-free: shared by the doubles (writer) and the Wine test support (reader).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace call_log {

struct Call {
  uint64_t stamp = 0;
  std::string name;
  std::vector<std::string> args;
};

inline std::string Format(uint64_t stamp, std::string_view name,
                          const std::vector<std::string>& args) {
  std::string line = std::to_string(stamp);
  line += '|';
  line += name;
  for (const std::string& a : args) {
    line += '|';
    for (char c : a) line += (c == '|' || c == '\r' || c == '\n') ? '?' : c;
  }
  line += "\r\n";
  return line;
}

// A line without the trailing line break; nullopt for a torn or foreign line.
inline std::optional<Call> Parse(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = line.find('|', start);
    fields.emplace_back(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) return std::nullopt;
  Call call;
  for (char c : fields[0]) {
    if (c < '0' || c > '9') return std::nullopt;
    call.stamp = call.stamp * 10 + static_cast<uint64_t>(c - '0');
  }
  call.name = std::move(fields[1]);
  call.args.assign(fields.begin() + 2, fields.end());
  return call;
}

}  // namespace call_log
