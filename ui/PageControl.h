#pragma once

#include <memory>
#include <vector>

#include "ui/StdControls.h"

// Tabs over pages; only the active page shows. The pages are our own windows laid
// over the tabs' display area, so that they pass on their controls' notifications.
class TPageControl : public TControl {
public:
  TPageControl(TContainer& parent, int left, int top, int width, int height);

  // Adds a page at the next index with its tab caption; the control owns it.
  TPlainArea& AddPage(const std::string& utf8Caption);
  int PageCount() const { return static_cast<int>(FPages.size()); }
  TPlainArea& Page(int index) const { return *FPages.at(static_cast<size_t>(index)); }
  int ActivePageIndex() const;
  void SetActivePageIndex(int index); // raises no change event
  TNotifyEvent OnChange; // after the user chose another page

  LRESULT HandleNotify(NMHDR* header) override;

private:
  RECT PageRect() const;
  void ShowActivePage();
  std::vector<std::unique_ptr<TPlainArea>> FPages;
};
