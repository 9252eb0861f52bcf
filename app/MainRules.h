#pragma once

// The main window's plain rules, kept apart from its controls.

#include <array>
#include <string>

class TWindow;

// The refresh button's hint for each page, by page index (UTF-8).
extern const std::array<const char*, 3> RefreshHints;

// Caption order of the windows page: unsigned bytes, shorter first; 1, 0 or -1.
int CompareWindowsByCaption(const TWindow& a, const TWindow& b);
int CompareCaptions(const std::string& a, const std::string& b);

// Where a left press at X falls on a windows-page row, given the current widths of
// the check column and the boss-key column (the list stands at the page's left edge).
enum class TRowHit { CheckColumn, BossKeyColumn, Elsewhere };
TRowHit HitTestWindowRow(int x, int checkColumnWidth, int bossKeyColumnWidth);
