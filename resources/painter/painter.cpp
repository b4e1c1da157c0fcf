/*
 * Renders the whole skin in memory first and only then touches the disk. PaintAll walks the layout
 * tables, encodes each picture and appends it to one list as a relative path with its bytes,
 * adding a matching line to one of two script strings as it goes. WriteAll takes that list and
 * stores the entries in order, stopping at the first one that fails. Both calls need the same
 * out_dir, because the scripts embed it in their paths while the list's own paths leave it out.
 */
#include "resources/painter/painter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "resources/painter/cursors.h"
#include "resources/painter/icons.h"
#include "resources/painter/sheets.h"

namespace painter {

namespace L = skin::layout;

namespace {

Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A path inside a resource script: quoted, with quotes doubled as the script syntax wants.
std::string Quoted(const std::string& path) {
  std::string out = "\"";
  for (char c : path) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::vector<OutputFile> PaintAll(const std::string& out_dir) {
  std::vector<OutputFile> files;
  std::string skin_rc =
      "// Built-in skin of Vexillo, written by the skin painter. Resource names compare\n"
      "// without regard to case.\n";
  std::string icon_rc = "// Icons of Sonarelle, written by the skin painter.\n";
  // "out" becomes "out/" and "out/" stays as it is. An empty folder stays empty, so the script
  // paths remain relative instead of starting at the root.
  const std::string base = out_dir.empty() || out_dir.back() == '/' ? out_dir : out_dir + "/";
  auto add = [&](std::string path, Bytes bytes) {
    files.push_back({std::move(path), std::move(bytes)});
  };

  using Painter = std::function<Image()>;
  // The loop below indexes this array with s.id, so the order here must follow the sheet ids. A
  // swapped pair would store one picture under the other's file name.
  const Painter sheets[L::SHEET_COUNT] = {
      PaintMain,    PaintTitlebar, PaintCbuttons, PaintShufrep,  PaintPosbar, PaintVolume,
      PaintBalance, PaintNumbers,  PaintPlaypaus, PaintMonoster, PaintText,   PaintPledit,
  };
  for (const L::Sheet& s : L::kSheets) {
    add(s.file, EncodeBmp24(sheets[s.id]()));
    skin_rc += std::string(s.resource) + " " + L::kSkinResourceType + " " +
               Quoted(base + s.file) + "\n";
  }
  for (const L::Extra& e : L::kExtras) {
    switch (e.id) {
      case L::EXTRA_PLEDIT_TXT: add(e.file, FromText(PleditText())); break;
      case L::EXTRA_VISCOLOR: add(e.file, FromText(ViscolorText())); break;
      case L::EXTRA_EQMAIN: add(e.file, EncodeBmp24(PaintEqmain())); break;
      case L::EXTRA_EQ_EX: add(e.file, EncodeBmp24(PaintEqEx())); break;
      // An entry without a case of its own still gets a file, so the script line below never names
      // a missing one.
      default: add(e.file, EncodeBmp24(PaintPlaceholder())); break;
    }
    skin_rc += std::string(e.resource) + " " + L::kSkinResourceType + " " +
               Quoted(base + e.file) + "\n";
  }
  for (const L::Cursor& c : L::kCursors) {
    const CursorImage cur = PaintCursor(c.id);
    const std::string path = std::string("cursors/") + c.file;
    add(path, EncodeCur(cur.image, cur.hot_x, cur.hot_y));
    skin_rc += std::string(c.resource) + " CURSOR " + Quoted(base + path) + "\n";
  }
  for (const IconInfo& i : kIcons) {
    std::vector<Image> images;
    // Both sizes go into one .ico file, the 16-pixel image first.
    for (int size : kIconSizes) images.push_back(PaintIcon(i.id, size));
    const std::string path = std::string("icons/") + i.file;
    add(path, EncodeIco(images));
    icon_rc += std::string(i.resource) + " ICON " + Quoted(base + path) + "\n";
  }
  // The scripts can be added only now, since each loop above was still appending lines to them.
  add(kSkinScript, FromText(skin_rc));
  add(kIconScript, FromText(icon_rc));
  return files;
}

bool WriteAll(const std::string& out_dir, const std::vector<OutputFile>& files) {
  namespace fs = std::filesystem;
  for (const OutputFile& f : files) {
    const fs::path path = fs::path(out_dir) / f.path;
    std::error_code ec;
    // The error code is not read here: if the folder is missing, opening the temporary file fails
    // and the stream check below reports it.
    fs::create_directories(path.parent_path(), ec);
    // Write beside the target and rename, so a build stopped halfway leaves no torn file.
    const fs::path temp = path.string() + ".part";
    {
      // The enclosing braces close the stream before the rename, which flushes the data and
      // releases the file; Windows would refuse to rename it while open.
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(f.bytes.data()),
                static_cast<std::streamsize>(f.bytes.size()));
      if (!out) {
        std::fprintf(stderr, "skin painter: cannot write %s\n", temp.string().c_str());
        return false;
      }
    }
    fs::rename(temp, path, ec);
    if (ec) {
      std::fprintf(stderr, "skin painter: cannot write %s\n", path.string().c_str());
      return false;
    }
  }
  return true;
}

}  // namespace painter
