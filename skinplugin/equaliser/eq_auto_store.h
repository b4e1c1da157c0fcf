// The per-file equaliser settings that AUTO applies when a file starts playing: a small text
// file beside the INI, one line per file, "<preamp> <band 1> ... <band 10>" in tenths of a
// decibel, a tab, then the file's path (ANSI), lines ended by CR LF.
//
// Paths match as Windows compares them: ASCII letters in any case, '/' as '\'. A line this
// reader cannot take is kept as it was and written back, so nothing stored is ever lost.
// Plain value; any thread, one at a time.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skinplugin/equaliser/eq_model.h"

namespace equaliser {

class AutoStore {
 public:
  static AutoStore Parse(std::string_view text);
  std::string Serialize() const;

  std::optional<Gains> Find(std::string_view path) const;
  void Set(std::string_view path, const Gains& gains);
  bool Remove(std::string_view path);
  size_t size() const { return lines_.size(); }

 private:
  struct Line {
    std::string path;   // empty for a line kept as it was
    Gains gains{};
    std::string kept;   // the unread line
  };
  Line* FindLine(std::string_view path);
  std::vector<Line> lines_;
};

}  // namespace equaliser
