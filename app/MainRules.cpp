#include "app/MainRules.h"

#include <algorithm>

#include "hiding/uWindowsHider.h"

const std::array<const char*, 3> RefreshHints = {"刷新窗口列表", "刷新托盘列表", "选择文件"};

int CompareCaptions(const std::string& a, const std::string& b) {
  // Plain unsigned bytes: the order must not depend on the user's locale.
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto left = static_cast<unsigned char>(a[i]);
    const auto right = static_cast<unsigned char>(b[i]);
    if (left != right)
      return left < right ? -1 : 1;
  }
  if (a.size() == b.size())
    return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareWindowsByCaption(const TWindow& a, const TWindow& b) {
  return CompareCaptions(a.FCaption, b.FCaption);
}

TRowHit HitTestWindowRow(int x, int checkColumnWidth, int bossKeyColumnWidth) {
  const int bossKeyLeft = checkColumnWidth;
  const int bossKeyRight = checkColumnWidth + bossKeyColumnWidth;
  if (x < bossKeyLeft)
    return TRowHit::CheckColumn;
  // The pixel on either edge of the boss-key column opens nothing.
  if (x > bossKeyLeft && x < bossKeyRight)
    return TRowHit::BossKeyColumn;
  return TRowHit::Elsewhere;
}
