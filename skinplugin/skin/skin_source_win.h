// A skin as its loaders read it: a folder of skin files, or the entries of a skin archive
// (.wsz / .zip) unpacked in memory. Nothing is written to disk, so no folder of ours can be
// planted, raced for, left behind or followed through a link.
//
// Lookup is by plain file name without regard to ASCII letter case ("PLEDIT.TXT" finds
// pledit.txt), as on Windows; an archive's entries are taken flat (folder names dropped) and
// the first entry of a name wins, as an unpacking that never overwrites would leave them.
//
// One SkinSource serves one skin load: besides the files it carries that load's decoded-pixel
// budget and its report of what went wrong, which the frame shows once at the end.
//
// Reading a file, for any window's loader:
//   std::vector<uint8_t> bytes;
//   if (source.Read("PLEDIT.TXT", bytes)) ...           // text or any other file
//   SkinBitmap sheet = source.DecodeSheet(layout::SHEET_PLEDIT, "pledit.bmp");
//   if (!sheet.valid()) ... the built-in copy            // absent, undecodable or refused
//
// Thread: UI thread.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skinplugin/skin/sheet_budget.h"
#include "skinplugin/skin/skin_bitmap_win.h"
#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/skin_layout.h"
#include "skinplugin/skin/skin_notice.h"
#include "skinplugin/skin/skin_report.h"
#include "skinplugin/skin/zip_reader.h"

namespace skin {

class SkinSource {
 public:
  // No files: every piece comes from the built-in skin.
  SkinSource() = default;
  // A folder, with or without a final separator; one that does not exist holds nothing.
  static SkinSource Folder(const std::wstring& folder);
  // The archive file read whole and unpacked in memory (the ZIP reader's bounds apply), each
  // file when first read. What the reader found wrong goes into report() - all of it only after
  // CheckUnread(); whatever could be unpacked is there.
  static SkinSource Archive(const std::wstring& archive);

  // Unpacks (and drops) the archive's files no loader read, so that report() names every
  // damaged one, as unpacking the whole archive would; then lets the archive go. Call it once
  // the loads are done.
  void CheckUnread();

  // Whether the skin holds a file of that name (ASCII, any letter case).
  bool Has(std::string_view name) const;
  // The file's bytes (at most kMaxSkinFileBytes); false when it is absent or unreadable.
  bool Read(std::string_view name, std::vector<uint8_t>& out) const;

  // The sheet `id` from the file `name`: null when the file is absent or does not decode, and
  // also when it is larger than the sheet's limit or the load's pixel budget allows (that
  // refusal is added to report()). The caller then uses the built-in copy.
  SkinBitmap DecodeSheet(layout::SheetId id, std::string_view name);
  // The same for a sheet outside the main set (the equaliser's), within `limit`.
  SkinBitmap DecodeWithin(const SheetLimit& limit, std::string_view name);

  SkinReport& report() { return report_; }
  const SkinReport& report() const { return report_; }
  PixelBudget& budget() { return budget_; }

 private:
  std::optional<SkinFolder> folder_;
  MemorySink entries_;  // an archive's files, when it had to be unpacked whole
  // Otherwise the archive, unpacked a file at a time (Has and Read unpack: the loaders are
  // the only callers and call them on the UI thread).
  std::vector<uint8_t> archive_;
  mutable LazyZip lazy_;
  bool lazy_open_ = false;
  SkinReport report_;
  PixelBudget budget_;
};

// What the user is told about what went wrong while the skin at `path` loaded (text
// "皮肤文件已损坏或无法读取：" and the path, then one line per kind of problem); empty for an
// empty report.
std::wstring SkinProblemText(const std::wstring& path, const SkinReport& report);

// The size and time of writing of a skin file or folder (zero when it cannot be read).
FileStamp StampOf(const std::wstring& path);

}  // namespace skin
