// Cost of the file picker's tree over a file-system double that answers at once: a folder
// expanded and its first paint, and a repaint, for folders of 100 and 100,000 entries.
// What a paint costs here is the tree's own work for the rows in view (finding them,
// initialising them, their widths' texts and images); the drawing itself is the window's.
// Run a Release build without sanitizers for figures worth quoting.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

#include "FakeFileSystem.h"
#include "filepicker/ShellTree.h"

namespace {

class TSingleByteCodePage : public platform::ICodePage {
public:
  bool IsLeadByte(unsigned char) const override { return false; }
};

const TSingleByteCodePage CodePage;
const TFilePathEvent NoEvent;
const TFilePathQuery NotHidden = [](const std::string&) { return false; };
const TViewport View{0, 0, 245, 249}; // the picker's rows, about twelve of them

// Drive C holding one folder "big" of the given number of files.
fake::TFileSystem& FilesWith(int entries) {
  static std::map<int, std::unique_ptr<fake::TFileSystem>> made;
  auto& files = made[entries];
  if (!files) {
    files = std::make_unique<fake::TFileSystem>();
    files->Recording = false;
    files->AddDrive('C', 3, fake::ShellFolder | fake::ShellSubfolders);
    files->Add("C:\\", "big", fake::Folder, fake::ShellFolder | fake::ShellSubfolders);
    for (int i = 0; i < entries; ++i) {
      char name[32];
      std::snprintf(name, sizeof(name), "file%06d.txt", (i * 7919) % entries); // unsorted
      files->Add("C:\\big\\", name, fake::Archive, fake::ShellFile);
    }
  }
  return *files;
}

// The picker's tree with drive C expanded, as it is just before the user opens "big".
struct TPickerTree {
  explicit TPickerTree(fake::TFileSystem& files)
      : Shell(Tree, {files, files, files, CodePage}, {NoEvent, NoEvent, NotHidden}) {
    Tree.DefaultNodeHeight = 32;
    Tree.Indent = 20;
    Tree.HasImages = true;
    Tree.Header.ColumnWidth = 217;
    Shell.CreateDriveNodes();
    Tree.Expand(*Tree.Child(nullptr, 0));
    Big = Tree.Child(nullptr, 0)->Child(0);
    Tree.InitializeNode(*Big);
  }

  // Expands "big" and paints its top; gives the view of its middle, painted once too.
  TViewport OpenBig() {
    Tree.Expand(*Big);
    TViewport middle = View;
    middle.OffsetY = Tree.TotalHeight() / 2;
    Paint(View);
    Paint(middle);
    return middle;
  }

  // The tree's work for one paint of the view.
  std::size_t Paint(const TViewport& view) {
    Tree.VisibleRows(view, Rows);
    std::size_t work = 0;
    for (const TRowLayout& row : Rows)
      work += Shell.NodeWidthText(*row.Node).size() +
              static_cast<std::size_t>(Shell.ImageIndex(*row.Node, TImageKind::Normal) +
                                       Shell.ImageIndex(*row.Node, TImageKind::Overlay));
    return work;
  }

  TTreeModel Tree;
  TShellTree Shell;
  TTreeNode* Big = nullptr;
  std::vector<TRowLayout> Rows;
};

void BM_ExpandAndFirstPaint(benchmark::State& state) {
  fake::TFileSystem& files = FilesWith(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto picker = std::make_unique<TPickerTree>(files);
    state.ResumeTiming();
    picker->Tree.Expand(*picker->Big);
    benchmark::DoNotOptimize(picker->Paint(View));
    state.PauseTiming();
    picker.reset();
    state.ResumeTiming();
  }
  state.counters["per_entry_ns"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExpandAndFirstPaint)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

// A repaint at the top of the folder and one in its middle, nodes already initialised.
void BM_Repaint(benchmark::State& state) {
  TPickerTree picker(FilesWith(static_cast<int>(state.range(0))));
  TViewport middle = picker.OpenBig();
  for (auto _ : state) {
    benchmark::DoNotOptimize(picker.Paint(View));
    benchmark::DoNotOptimize(picker.Paint(middle));
  }
}
BENCHMARK(BM_Repaint)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A hit test of a row in the middle of the folder, as a click there makes.
void BM_HitTest(benchmark::State& state) {
  TPickerTree picker(FilesWith(static_cast<int>(state.range(0))));
  TViewport middle = picker.OpenBig();
  for (auto _ : state)
    benchmark::DoNotOptimize(picker.Tree.HitTest(middle, 60, 100));
}
BENCHMARK(BM_HitTest)->Arg(100)->Arg(100000)->Unit(benchmark::kNanosecond);

} // namespace
