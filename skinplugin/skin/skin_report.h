// What went wrong while one skin loaded, gathered for the one message the user gets about it
// (the damaged-skin message, caption "提示信息"): the archive reader's findings, the pieces
// refused and replaced by built-in ones, and an error that ended the load part-way.
//
// A bitmap that simply does not decode is not listed: it falls back to the built-in sheet
// quietly, as it always did. Listed are the refusals that protect the player (sizes past the
// budget, cursors the system must not see) and anything that stopped the load.
//
// Thread: plain data, one per load.
#pragma once
#include <string>
#include <vector>

#include "skinplugin/skin/zip_reader.h"

namespace skin {

enum class PieceProblem {
  kSheetTooLarge,   // past its sheet's limit or the skin's pixel budget
  kMainTooNarrow,   // main.bmp narrower than the classic 275 pixels
  kCursorRefused,   // a .cur file that failed the checks
};

struct PieceIssue {
  PieceProblem problem;
  std::string file;  // the skin file's name
};

struct SkinReport {
  bool archive_unreadable = false;  // the archive file could not be opened or read
  std::vector<ZipIssue> archive;    // the ZIP reader's findings
  std::vector<PieceIssue> pieces;
  bool load_failed = false;         // an error ended the load; built-in pieces fill the rest

  bool empty() const {
    return !archive_unreadable && archive.empty() && pieces.empty() && !load_failed;
  }
};

// A short Chinese text (UTF-8) for a message line about one kind of refused piece.
const char* PieceProblemText(PieceProblem p);
// The line about a load that an error ended part-way.
const char* LoadFailedText();

}  // namespace skin
