// What the main window asks of the equaliser window: its eq button shows and toggles whether
// the window shows, and a docked equaliser follows when the main (or playlist) window moves.
// Implemented by the equaliser window; the main window only refers to it.
#pragma once

namespace main_logic {

class EqualiserLink {
 public:
  virtual bool EqualiserShown() const = 0;
  virtual void ShowEqualiser(bool show) = 0;
  virtual void FollowDocked() = 0;

 protected:
  ~EqualiserLink() = default;
};

}  // namespace main_logic
