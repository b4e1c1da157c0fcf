/*
 * Checks which of several overlapping elements the pointer is over, and which enter and leave
 * callbacks run as it moves. The fixture's callbacks append to one list of strings, so a test
 * compares the whole sequence, order included. A later element lies above an earlier one, and a
 * hidden one is passed over.
 */
#include "skinplugin/base/qz_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

// Three elements: a background, a button on it, and a hidden lamp on the button.
class Hover : public ::testing::Test {
 protected:
  void SetUp() override {
    elements_.resize(3);
    // The four numbers are left, top, right and bottom, not a width and height: element 1 below
    // covers x 10 to 29 and y 10 to 19.
    elements_[0].place = {0, 0, 100, 50};
    elements_[1].place = {10, 10, 30, 20};
    elements_[2].place = {12, 12, 16, 16};
    elements_[2].visible = false;
    for (int i = 0; i < 3; ++i) {
      // i is captured by value because the callbacks run long after this loop has ended.
      elements_[i].on_mouse_enter = [this, i] { events_.push_back("enter " + std::to_string(i)); };
      elements_[i].on_mouse_leave = [this, i] { events_.push_back("leave " + std::to_string(i)); };
    }
  }

  std::vector<QzImage> elements_;
  std::vector<std::string> events_;
  HoverTracker tracker_;
};

TEST_F(Hover, EnterAndLeaveFollowTheTopmostVisibleElement) {
  tracker_.Move(elements_, 50, 40);
  tracker_.Move(elements_, 51, 40);  // same element: nothing new
  tracker_.Move(elements_, 13, 13);  // the hidden lamp does not take the pointer
  tracker_.Move(elements_, 50, 40);
  tracker_.Leave(elements_);
  const std::vector<std::string> expected = {"enter 0", "leave 0", "enter 1",
                                             "leave 1", "enter 0", "leave 0"};
  EXPECT_EQ(events_, expected);
  EXPECT_EQ(tracker_.current(), -1);
}

TEST_F(Hover, ShownElementTakesThePointerOnTheNextMove) {
  tracker_.Move(elements_, 13, 13);
  // Showing the lamp calls nothing by itself; the change is noticed at the next Move.
  elements_[2].visible = true;
  tracker_.Move(elements_, 14, 13);
  const std::vector<std::string> expected = {"enter 1", "leave 1", "enter 2"};
  EXPECT_EQ(events_, expected);
}

TEST_F(Hover, RightAndBottomEdgesAreOutside) {
  EXPECT_EQ(HitTest(elements_, 29, 19), 1);
  EXPECT_EQ(HitTest(elements_, 30, 15), 0);
  EXPECT_EQ(HitTest(elements_, 15, 20), 0);
  EXPECT_EQ(HitTest(elements_, 100, 10), -1);
}

TEST_F(Hover, ElementsWithoutHandlersAreQuiet) {
  // Cleared callbacks must be skipped, not called. The background stays quiet too, since (15, 15)
  // belongs to the button above it.
  elements_[1].on_mouse_enter = nullptr;
  elements_[1].on_mouse_leave = nullptr;
  tracker_.Move(elements_, 15, 15);
  tracker_.Leave(elements_);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(tracker_.current(), -1);
}

}  // namespace
}  // namespace base
