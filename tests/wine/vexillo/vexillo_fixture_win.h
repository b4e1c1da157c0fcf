// The common fixture of the Vexillo tests: a fresh stand-in host, no INI file, a temporary
// folder for generated skins, and the windows freed at the end whatever the test did.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "tests/wine/vexillo/skin_maker.h"
#include "tests/wine/vexillo/vexillo_driver_win.h"

namespace vt {

// The favourites folder the library keeps beside this program.
inline std::wstring FavouritesFolder() {
  const std::wstring ini = IniPath();
  return ini.substr(0, ini.find_last_of(L"\\/") + 1) + L"Quor SCJ\\";
}

class VexilloTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteFileW(IniPath().c_str());
    wt::RemoveTree(FavouritesFolder());
    host_ = std::make_unique<FakeHost>();
    temp_ = std::make_unique<wt::TempFolder>(L"vx");
  }
  void TearDown() override {
    if (MainWindow()) lib().Free();
    Pump(0);
    host_.reset();
    temp_.reset();
    SetFileAttributesW(IniPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(IniPath().c_str());
    wt::RemoveTree(FavouritesFolder());
  }

  const Library& lib() const { return Library::Get(); }
  FakeHost& host() { return *host_; }
  wt::TempFolder& temp() { return *temp_; }

  // Writes a made skin as a folder under the temporary folder; returns its path.
  std::wstring SkinFolder(const MadeSkin& skin, const std::wstring& name) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files(skin.files.begin(),
                                                                    skin.files.end());
    const std::wstring folder = temp().Path(name);
    WriteFiles(folder, files);
    return folder;
  }
  std::wstring Archive(const std::vector<uint8_t>& zip, const std::wstring& name) {
    temp().Write(name, std::string(zip.begin(), zip.end()));
    return temp().Path(name);
  }

  // skins_create, then change_cur_skins(path); the pump lets the window paint and activate.
  void CreateAndLoad(const std::wstring& path) {
    lib().Create();
    lib().ChangeSkin(path);
    Pump();
  }

 private:
  std::unique_ptr<FakeHost> host_;
  std::unique_ptr<wt::TempFolder> temp_;
};

}  // namespace vt
