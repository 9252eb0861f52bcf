/*
 * Checks two rules of the main window: the order of window captions and the column a click on a
 * row falls into. The caption tests climb from two raw strings, through two windows, to a sorted
 * list, so the failing test shows at which layer the order broke. The hit tests pass plain numbers
 * and need no window.
 */
#include "app/MainRules.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeDesktop.h"
#include "hiding/uWindowsHider.h"

namespace {

struct TCaptionCase {
  std::string A;
  std::string B;
  // Compared as an exact value, so a result of 5 or -7 fails even when its sign is right.
  int Expected;
};

TEST(CaptionOrderTest, ComparesUnsignedBytesAndPutsTheShorterFirst) {
  const TCaptionCase cases[] = {
      {"Bank", "apple", -1},         // capital B before small a
      {"apple", "Bank", 1},          //
      {"Note", "Notepad", -1},       // a prefix before its extensions
      {"Notepad", "Note", 1},        //
      {"", "a", -1},                 //
      {"z", "\x81\x40", -1},         // bytes above 0x7F after ASCII
      {"\xFF", "\x80", 1},           //
      {"\xC4\xE3", "\xC4\xE3x", -1}, //
      {"\xBC\xC7\xCA\xC2", "\xBC\xC7\xB1\xBE", 1},
      {"Same", "Same", 0}, // equal
      {"", "", 0},         //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.A) + " vs " + testing::PrintToString(c.B));
    EXPECT_EQ(CompareCaptions(c.A, c.B), c.Expected);
  }
}

TEST(CaptionOrderTest, WindowsAreComparedByTheirCaptionAlone) {
  TFakeDesktop desktop;
  const TWindow bank(desktop, 1, "Bank", "Shift + Z");
  // The last strings run against the captions: by them apple would come first, by caption Bank
  // does.
  const TWindow apple(desktop, 2, "apple", "Alt + A");

  EXPECT_EQ(CompareWindowsByCaption(bank, apple), -1);
  EXPECT_EQ(CompareWindowsByCaption(apple, bank), 1);
  EXPECT_EQ(CompareWindowsByCaption(apple, apple), 0);
}

TEST(CaptionOrderTest, SortingTheListWithItGivesAscendingByteOrder) {
  TFakeDesktop desktop;
  TWindowList list(desktop);
  for (const char* caption : {"apple", "\xC4\xE3", "Notepad", "Bank", "Note"})
    list.AddWindow(desktop.Open(caption), caption, "");

  list.Sort(CompareWindowsByCaption);

  std::vector<std::string> captions;
  for (int i = 0; i < list.Count(); ++i)
    captions.push_back(list.GetItem(i)->FCaption);
  // Captions compared as signed chars would put "\xC4\xE3" first, since 0xC4 would then be
  // negative.
  EXPECT_EQ(captions, (std::vector<std::string>{"Bank", "Note", "Notepad", "apple", "\xC4\xE3"}));
}

struct THitCase {
  int X;
  int CheckWidth;
  int BossKeyWidth;
  TRowHit Expected;
};

// With widths 40 and 50, x from 0 to 39 is the check column and 41 to 89 the boss-key column. The
// edges 40 and 90 (40 + 50) belong to neither, so a column of width 0 has no x at all.
TEST(WindowRowHitTest, ColumnEdgesBelongToNeitherColumn) {
  using enum TRowHit;
  const THitCase cases[] = {
      {0, 40, 50, CheckColumn},
      {39, 40, 50, CheckColumn},
      {40, 40, 50, Elsewhere},
      {41, 40, 50, BossKeyColumn},
      {89, 40, 50, BossKeyColumn},
      {90, 40, 50, Elsewhere},
      {400, 40, 50, Elsewhere},
      // columns resized by the user
      {64, 65, 120, CheckColumn},
      {65, 65, 120, Elsewhere},
      {66, 65, 120, BossKeyColumn},
      {184, 65, 120, BossKeyColumn},
      {185, 65, 120, Elsewhere},
      // a boss-key column dragged shut never opens the editor
      {40, 40, 0, Elsewhere},
      {41, 40, 0, Elsewhere},
      // a check column dragged shut
      {0, 0, 50, Elsewhere},
      {1, 0, 50, BossKeyColumn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "x " << c.X << " widths " << c.CheckWidth << "/" << c.BossKeyWidth);
    EXPECT_EQ(HitTestWindowRow(c.X, c.CheckWidth, c.BossKeyWidth), c.Expected);
  }
}

} // namespace
