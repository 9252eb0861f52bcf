// Under Wine, on demand: how long the file picker takes to expand a real folder and paint
// it, side by side with a bare directory search of the same folder and with that search
// plus one shell parse per entry against the folder. Also folders of N and 100 files made
// for the run, for the cost per entry and for the repaint, and a check that parsing
// against the folder gives the bits of the desktop's parse.
//   probe_picker_expand.exe [folder [files]]   default C:\windows\system32 and 10000

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "filepicker/DrawTreeDemo.h"
#include "platform/win32/Win32FileSystem.h"
#include "ui/Application.h"

namespace {

double MillisecondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Every name but "." and "..", by the bare search.
std::vector<std::string> Search(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = ::FindFirstFileA((folder + "\\*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return names;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..")
      names.push_back(name);
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  return names;
}

class TOwner : public TForm {
public:
  TOwner()
      : TForm(nullptr, "probe", TBorderStyle::ToolWindow, TPosition::Designed, 0, 0, 200, 100) {}
};

struct TFigures {
  std::string Folder;
  std::size_t Entries = 0;
  double Search = 0;       // the bare search
  double SearchParse = 0;  // the search and one parse per entry against the folder
  double DesktopParse = 0; // one parse per entry from the desktop
  int Mismatches = 0;      // entries whose two parses differ
  double Expand = 0;       // the picker: the folder read and its first paint
  double Read = 0;         // of that: the read alone, when measured apart
  double Repaint = 0;      // one repaint of the rows, on average
};

TTreeNode* ChildNamed(TTreeNode& parent, const std::string& name) {
  for (unsigned i = 0; i < parent.ChildCount(); ++i) {
    const std::string& path = TShellTree::DataOf(*parent.Child(i)).Path;
    std::string last = path.substr(path.find_last_of('\\') + 1);
    if (_stricmp(last.c_str(), name.c_str()) == 0)
      return parent.Child(i);
  }
  return nullptr;
}

// The folder's node in a fresh picker, its ancestors expanded.
TTreeNode* NodeOf(TDrawTreeForm& picker, const std::string& folder) {
  TTreeModel& tree = picker.VDT1->Model;
  TTreeNode* node = nullptr;
  for (unsigned i = 0; i < tree.RootNodeCount(); ++i)
    if (_strnicmp(TShellTree::DataOf(*tree.Child(nullptr, i)).Path.c_str(), folder.c_str(), 3) == 0)
      node = tree.Child(nullptr, i);
  for (std::size_t start = 3; node && start < folder.size();) {
    std::size_t end = folder.find('\\', start);
    if (end == std::string::npos)
      end = folder.size();
    picker.VDT1->Expand(*node);
    node = ChildNamed(*node, folder.substr(start, end - start));
    start = end + 1;
  }
  return node;
}

TFigures Measure(TOwner& owner, const std::string& folder) {
  TFigures figures;
  figures.Folder = folder;
  platform::TWin32ShellInfo shell;
  Search(folder); // warm the caches, as the user's earlier look at the folder would
  std::vector<std::string> names;
  figures.Search = MillisecondsOf([&] { names = Search(folder); });
  figures.Entries = names.size();
  std::vector<std::uint32_t> bound;
  figures.SearchParse = MillisecondsOf([&] {
    auto attributes = shell.BindFolder(folder);
    for (const std::string& name : Search(folder))
      bound.push_back(attributes ? attributes->Of(name, ShellAttributeMask) : 0);
  });
  std::vector<std::uint32_t> fromDesktop;
  figures.DesktopParse = MillisecondsOf([&] {
    for (const std::string& name : names)
      fromDesktop.push_back(shell.ShellAttributes(folder + "\\" + name, ShellAttributeMask));
  });
  for (std::size_t i = 0; i < names.size() && i < bound.size(); ++i)
    if (bound[i] != fromDesktop[i])
      ++figures.Mismatches;

  for (bool paintApart : {false, true}) {
    TDrawTreeForm picker(owner);
    picker.Show();
    Pump();
    TTreeNode* node = NodeOf(picker, folder);
    if (!node) {
      std::printf("no node for %s\n", folder.c_str());
      return figures;
    }
    picker.VDT1->ScrollIntoView(*node);
    ::UpdateWindow(picker.VDT1->RowsHandle());
    HWND rows = picker.VDT1->RowsHandle();
    if (paintApart) {
      figures.Read = MillisecondsOf([&] { picker.VDT1->Model.Expand(*node); });
    } else {
      figures.Expand = MillisecondsOf([&] {
        picker.VDT1->Expand(*node);
        ::UpdateWindow(rows);
      });
      const int repaints = 20;
      figures.Repaint = MillisecondsOf([&] {
                          for (int i = 0; i < repaints; ++i) {
                            ::InvalidateRect(rows, nullptr, FALSE);
                            ::UpdateWindow(rows);
                          }
                        }) /
                        repaints;
    }
    picker.Hide();
    Pump();
  }
  return figures;
}

std::string MakeFolderOf(int files) {
  std::string folder = "C:\\kv-probe-" + std::to_string(files);
  ::CreateDirectoryA(folder.c_str(), nullptr);
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "\\file%06d.txt", i);
    ::CloseHandle(::CreateFileA((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  return folder;
}

void Print(const TFigures& f) {
  std::printf("%-24s %7zu %9.1f %11.1f %11.1f %9.1f %9.1f %8.2f %6.2f %5d\n", f.Folder.c_str(),
              f.Entries, f.Search, f.SearchParse, f.DesktopParse, f.Expand, f.Read, f.Repaint,
              f.SearchParse > 0 ? f.Expand / f.SearchParse : 0.0, f.Mismatches);
}

} // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "C:\\windows\\system32";
  int files = argc > 2 ? std::atoi(argv[2]) : 10000;
  Application.Initialize();
  TOwner owner;
  owner.Show();
  Pump();

  std::string small = MakeFolderOf(100);
  std::string big = MakeFolderOf(files);
  std::printf("%-24s %7s %9s %11s %11s %9s %9s %8s %6s %5s\n", "folder", "entries", "search",
              "search+parse", "desktop", "expand", "read", "repaint", "ratio", "diff");
  std::printf("%-24s %7s %9s %11s %11s %9s %9s %8s %6s %5s\n", "", "", "ms", "ms", "ms",
              "+paint ms", "ms", "ms", "", "bits");
  TFigures figures[] = {Measure(owner, folder), Measure(owner, small), Measure(owner, big)};
  for (const TFigures& f : figures)
    Print(f);

  const TFigures& main = figures[0];
  const TFigures& many = figures[2];
  double perEntryMain = main.Expand / static_cast<double>(main.Entries);
  double perEntryMany = many.Expand / static_cast<double>(many.Entries);
  std::printf("\nexpand %s / (search + parse per entry): %.2f (goal <= 2)\n", folder.c_str(),
              main.Expand / main.SearchParse);
  std::printf("per entry: %.3f ms at %zu, %.3f ms at %zu: %.2f (goal <= 1.2)\n", perEntryMain,
              main.Entries, perEntryMany, many.Entries, perEntryMany / perEntryMain);
  std::printf("repaint %zu vs %zu entries: %.2f (goal: flat)\n", many.Entries, figures[1].Entries,
              many.Repaint / figures[1].Repaint);
  int mismatches = 0;
  for (const TFigures& f : figures)
    mismatches += f.Mismatches;
  std::printf("entries whose folder parse differs from the desktop's: %d\n", mismatches);

  std::error_code ignored;
  std::filesystem::remove_all(small, ignored);
  std::filesystem::remove_all(big, ignored);
  return 0;
}
