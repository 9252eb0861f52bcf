// Cost of a refresh of a list that is already filled: every window is found again.
// Run a Release build without sanitizers for figures worth quoting.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "hiding/uWindowsHider.h"

namespace {

using platform::THandle;

// A still desktop whose windows all have captions and are visible, answering in constant
// time, so that what is measured is the list's own work.
class TStillDesktop : public platform::IWindowManager {
public:
  explicit TStillDesktop(int windows) {
    for (int i = 0; i < windows; ++i)
      FCaptions.push_back("Document " + std::to_string(i) + " - Text Editor");
    FCaptions.push_back("Kestrovane");
  }

  THandle MainWindow() const { return HandleAt(FCaptions.size() - 1); }

  THandle GetWindow(THandle window, platform::TWalk walk) override {
    if (walk == platform::TWalk::First)
      return HandleAt(0);
    const std::size_t next = IndexOf(window) + 1;
    return next < FCaptions.size() ? HandleAt(next) : 0;
  }

  int ReadCaption(THandle window, char* buffer, int size) override {
    const std::string& caption = FCaptions[IndexOf(window)];
    const std::size_t copied = std::min(caption.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, caption.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
  }

  bool Exists(THandle window) override { return IndexOf(window) < FCaptions.size(); }
  bool IsVisible(THandle) override { return true; }
  void Show(THandle, platform::TShowCommand) override {}
  THandle FindTopLevel(const std::string&) override { return 0; }

private:
  // Spaced like real handles rather than 0, 1, 2.
  static constexpr THandle FirstHandle = 0x000A0010;
  static THandle HandleAt(std::size_t index) {
    return FirstHandle + 4 * static_cast<THandle>(index);
  }
  static std::size_t IndexOf(THandle window) { return (window - FirstHandle) / 4; }

  std::vector<std::string> FCaptions;
};

void RefreshOfAFilledList(benchmark::State& state) {
  const auto windows = static_cast<int>(state.range(0));
  TStillDesktop desktop(windows);
  TWindowList list(desktop);
  list.RefreshWindows(desktop.MainWindow());

  for (auto _ : state)
    list.RefreshWindows(desktop.MainWindow());

  if (list.Count() != windows)
    state.SkipWithError("the list does not hold every window once");
  state.SetItemsProcessed(state.iterations() * windows);
}

BENCHMARK(RefreshOfAFilledList)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace
