// Control identifiers of the shell dialogs (the tests find the controls by them).
#pragma once

namespace dialogs::ids {

// Tset_form
enum : int {
  kTree = 100, kClose = 101,
  kButton2 = 110, kButton3, kAutoPlay, kPlayerMin,
  kListView1 = 120, kButton4, kButton5, kAutoExc,
  kPlayCheck = 130, kPauseCheck, kStopCheck, kPrevCheck, kNextCheck, kKzCheck, kCheck1,
  kTab0 = 140, kButton6, kButton7, kFastCombo, kTab1,
  kEdit1 = 150,  // edit1 .. edit12 are kEdit1 + 0 .. 11
  kSkinsDirButton = 170, kDecodeDirButton, kToolDirButton,
  kSkinsDllsList = 180, kButton8, kButton9,
  kDecodeDllsList = 190, kMemo1, kButton10, kButton11,
  kToolDllsList = 200, kMemo2, kButton12, kButton13,
  kSkinsList = 210, kButton14,
  kColorPanel = 220, kXPButton1, kColorPanel2, kXPButton2,
};

// Topenform
enum : int { kCombo1 = 300, kOpenButton = 1 /* IDOK */, kCancelButton = 2 /* IDCANCEL */ };

// Tdir_form
enum : int { kDirTree = 400, kDirLabel2, kDirCheck1 };

// Tabout
enum : int { kAboutButton = 1 /* IDOK */ };

}  // namespace dialogs::ids
