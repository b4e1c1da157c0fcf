/*
 * Reads a shared list file whole, settles its kind from the name and its encoding from the bytes
 * and kind, and parses UTF-8 text into rows that end up in ANSI. Writing runs the other way: rows
 * become UTF-8 entries, are serialised by kind and go to ReplaceFile. UTF-8 is the form in the
 * middle, so ANSI conversions sit only at the ends.
 */
#include "skinplugin/playlist/shared_list_win.h"

#include <windows.h>

#include "common/text_codec_win.h"
#include "skinplugin/playlist/list_files_win.h"

namespace playlist_ui {
namespace lf = list_formats;

namespace {

constexpr uint64_t kMaxSharedList = 64u << 20;

std::string AnsiToUtf8(const std::string& s) { return codec::WideToUtf8(codec::AnsiToWide(s)); }

std::optional<std::string> ReadWhole(const std::wstring& path) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> bytes;
  LARGE_INTEGER size{};
  // The limit also keeps the size within the DWORD that ReadFile takes.
  if (GetFileSizeEx(h, &size) && static_cast<uint64_t>(size.QuadPart) <= kMaxSharedList) {
    std::string data(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    // An empty file counts as read, while a short read, say 900 of 1,000 bytes, gives none rather
    // than a cut list.
    if (data.empty() || (ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &got, nullptr) &&
                         got == data.size()))
      bytes = std::move(data);
  }
  CloseHandle(h);
  return bytes;
}

}  // namespace

std::optional<playlist_logic::EntryLists> ReadSharedListAt(const std::wstring& path) {
  const std::optional<std::string> bytes = ReadWhole(path);
  if (!bytes) return std::nullopt;
  const std::string utf8_path = codec::WideToUtf8(path);
  const lf::ListKind kind = lf::KindOfName(utf8_path);
  const lf::Encoding encoding = lf::DetectEncoding(*bytes, kind);
  const std::string text = encoding == lf::Encoding::Ansi ? AnsiToUtf8(*bytes)
                                                          : lf::DecodeText(*bytes, encoding);
  // The folder keeps its last separator: "C:\a\b.m3u" gives "C:\a\", and a bare file name gives an
  // empty folder.
  const size_t slash = utf8_path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : utf8_path.substr(0, slash + 1);
  return playlist_logic::ListsOfShared(lf::ReadList(text, kind, folder), codec::Utf8ToAnsi);
}

bool WriteSharedListAt(const std::wstring& path, const playlist_logic::EntryLists& lists) {
  const lf::ListKind kind = lf::KindOfName(codec::WideToUtf8(path));
  const std::vector<lf::Entry> entries = playlist_logic::SharedEntriesOf(lists, AnsiToUtf8);
  std::string bytes;
  // A name of another kind returns false before anything is written.
  if (kind == lf::ListKind::Pls) bytes = lf::WritePls(entries);
  else if (kind == lf::ListKind::M3u8) bytes = lf::WriteM3u(entries);
  // The plain .m3u of older players is read in the system's code page.
  else if (kind == lf::ListKind::M3u) bytes = codec::Utf8ToAnsi(lf::WriteM3u(entries));
  else return false;
  return ReplaceFile(path, bytes);
}

}  // namespace playlist_ui
