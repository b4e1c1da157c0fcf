/*
 * Serves one skin load from one of three stores: a folder on disk, an archive unpacked entry by
 * entry, or entries extracted in advance. The factories pick the store; an archive that cannot be
 * read still yields a source, which finds nothing and carries the reason in its report. Decoding
 * uses the same lookups, then applies the sheet's limits and the pixel budget shared by the whole
 * load. SkinProblemText finally turns the collected report into one message.
 */
#include "skinplugin/skin/skin_source_win.h"

#include <set>

#include "common/text_codec_win.h"

namespace skin {

SkinSource SkinSource::Folder(const std::wstring& folder) {
  SkinSource source;
  source.folder_.emplace(folder);
  return source;
}

SkinSource SkinSource::Archive(const std::wstring& archive) {
  SkinSource source;
  std::vector<uint8_t> bytes;
  // One byte over the reader's limit lets it say "too large" rather than see a cut archive.
  if (!ReadWholeFile(archive, kZipMaxArchiveBytes + 1, bytes)) {
    // The failed read gives no reason, so the size on disk separates an oversized archive from one
    // that cannot be opened.
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (GetFileAttributesExW(archive.c_str(), GetFileExInfoStandard, &info) &&
        (static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow) >
            kZipMaxArchiveBytes) {
      source.report_.archive.push_back({ZipProblem::kArchiveTooLarge, {}});
    } else {
      source.report_.archive_unreadable = true;
    }
    return source;
  }
  // Each file is unpacked when a loader first reads it; the archive's bytes stay for that.
  if (source.lazy_.Open(bytes)) {
    // The lazy reader keeps spans into these bytes. Moving the vector hands over its buffer, so
    // they stay valid; a copy would leave them dangling.
    source.archive_ = std::move(bytes);
    source.lazy_open_ = true;
    return source;
  }
  // Extraction in order copies the entries into `entries_`, so `bytes` need not outlive this call.
  source.report_.archive = ExtractAllFlat(bytes, source.entries_).problems;
  return source;
}

void SkinSource::CheckUnread() {
  if (!lazy_open_) return;
  lazy_.CheckRest();
  report_.archive = lazy_.Problems();
  // The problems are copied out first, because an empty LazyZip reports none, and the reader goes
  // before the bytes its spans point into. Later lookups fall through to the empty `entries_` and
  // find nothing.
  lazy_ = LazyZip();
  lazy_open_ = false;
  archive_ = {};
}

bool SkinSource::Has(std::string_view name) const {
  if (lazy_open_) return lazy_.Has(name);
  return folder_ ? folder_->Find(name).has_value() : entries_.Find(name) != nullptr;
}

bool SkinSource::Read(std::string_view name, std::vector<uint8_t>& out) const {
  out.clear();
  if (folder_) {
    const std::optional<std::wstring> path = folder_->Find(name);
    return path && ReadWholeFile(*path, kMaxSkinFileBytes, out);
  }
  if (lazy_open_) return lazy_.Read(name, kMaxSkinFileBytes, out);
  const MemorySink::File* file = entries_.Find(name);
  if (!file || file->bytes.size() > kMaxSkinFileBytes) return false;
  out = file->bytes;
  return true;
}

SkinBitmap SkinSource::DecodeSheet(layout::SheetId id, std::string_view name) {
  return DecodeWithin(LimitOf(id), name);
}

SkinBitmap SkinSource::DecodeWithin(const SheetLimit& limit, std::string_view name) {
  // An archive's entry is decoded where it was unpacked; other files are read first.
  std::vector<uint8_t> read;
  // For a lazy archive this borrows the archive's bytes or the unpacking buffer, which a later
  // lookup may overwrite, so it is used only within this call.
  std::span<const uint8_t> bytes;
  if (lazy_open_) {
    if (!lazy_.View(name, kMaxSkinFileBytes, bytes)) return {};
  } else {
    if (!Read(name, read)) return {};
    bytes = read;
  }
  const BmpFit fit{limit.max_width, limit.max_height, budget_.left() / 4, limit.crop_width,
                   limit.crop_height};
  BmpPlan plan;
  const BmpError e = CheckBmp(bytes, plan, fit);
  if (e == BmpError::kOverLimit) {
    report_.pieces.push_back({PieceProblem::kSheetTooLarge, std::string(name)});
    return {};
  }
  if (e != BmpError::kNone) return {};
  // Damaged data is refused unreported, before the width is judged; a section GDI refuses is
  // judged and charged like one it makes.
  BmpError decoded = BmpError::kNone;
  SkinBitmap sheet = SkinBitmap::DecodeChecked(bytes, plan, &decoded);
  if (decoded != BmpError::kNone) return {};
  // Tested before the budget is charged, so a sheet refused as too narrow costs the later ones
  // nothing.
  if (plan.width < limit.min_width) {
    report_.pieces.push_back({PieceProblem::kMainTooNarrow, std::string(name)});
    return {};
  }
  budget_.Take(static_cast<int>(plan.width), static_cast<int>(plan.height));
  return sheet;
}

std::wstring SkinProblemText(const std::wstring& path, const SkinReport& report) {
  if (report.empty()) return {};
  std::wstring text = codec::Utf8ToWide("皮肤文件已损坏或无法读取：") + path;
  auto line = [&](const char* utf8) { text += L"\r\n" + codec::Utf8ToWide(utf8); };
  if (report.archive_unreadable) line("无法打开文件。");
  std::set<ZipProblem> seen;
  int lines = 0;
  for (const ZipIssue& issue : report.archive) {
    // Three entries with the same problem give one line, naming the first; a seventh kind ends the
    // list.
    if (!seen.insert(issue.problem).second) continue;
    if (++lines > 6) break;
    line(ZipProblemText(issue.problem));
    if (!issue.entry.empty()) text += L"（" + codec::AnsiToWide(issue.entry.substr(0, 80)) + L"）";
  }
  // One line per kind of refused piece, naming the files.
  for (PieceProblem kind : {PieceProblem::kSheetTooLarge, PieceProblem::kMainTooNarrow,
                            PieceProblem::kCursorRefused}) {
    std::wstring files;
    int named = 0;
    for (const PieceIssue& piece : report.pieces) {
      if (piece.problem != kind) continue;
      // Eight names are listed; a ninth becomes an ellipsis.
      if (++named > 8) {
        files += L", …";
        break;
      }
      if (!files.empty()) files += L", ";
      files += codec::AnsiToWide(piece.file);
    }
    if (named == 0) continue;
    line(PieceProblemText(kind));
    text += L"（" + files + L"）";
  }
  if (report.load_failed) line(LoadFailedText());
  return text;
}

FileStamp StampOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info)) return {};
  // The high half is shifted above the low one: high 1 and low 5 give 4294967301.
  return {static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow,
          static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32 |
              info.ftLastWriteTime.dwLowDateTime};
}

}  // namespace skin
