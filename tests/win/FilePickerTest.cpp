// The file picker over a folder tree made by the test, with the main window's
// callbacks behind it.

#include <filesystem>

#include "MainWindowFixture.h"
#include "filepicker/DrawTreeDemo.h"

namespace kvtest {
namespace {

using TNames = std::vector<std::string>;

// A folder with two subfolders (one empty) and five files, removed afterwards.
class TPickerFolder {
public:
  TPickerFolder() {
    char base[MAX_PATH];
    ::GetTempPathA(MAX_PATH, base);
    Path = std::string(base) + "kv-pick-" + std::to_string(::GetCurrentProcessId()) + "\\";
    ::CreateDirectoryA(Path.c_str(), nullptr);
    ::CreateDirectoryA((Path + "sub").c_str(), nullptr);
    ::CreateDirectoryA((Path + "Empty").c_str(), nullptr);
    for (const char* name : {"b.txt", "_x.txt", "A.txt", "c", "c.txt", "sub\\inner.txt"})
      ::CloseHandle(::CreateFileA((Path + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  ~TPickerFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Path), ignored);
  }
  std::string Path; // with a trailing backslash
};

class FilePickerTest : public MainWindowFixture {
protected:
  void OpenPicker() {
    CreateMainWindow();
    Picker = std::make_unique<TDrawTreeForm>(*Main);
    Picker->Show();
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == Picker->Handle(); }))
        << "the picker never came to the front";
  }

  void TearDown() override {
    Picker.reset();
    MainWindowFixture::TearDown();
  }

  static std::string NameOf(const TTreeNode* node) {
    return TDrawTreeForm::DataOf(*node).Path.substr(
        TDrawTreeForm::DataOf(*node).Path.find_last_of('\\') + 1);
  }

  TNames ChildNames(const TTreeNode* node) const {
    TNames names;
    for (TTreeNode* child : Picker->VDT1->Children(node))
      names.push_back(NameOf(child));
    return names;
  }

  TTreeNode* Child(const TTreeNode* parent, const std::string& name) const {
    for (TTreeNode* child : Picker->VDT1->Children(parent))
      if (_stricmp(NameOf(child).c_str(), name.c_str()) == 0)
        return child;
    return nullptr;
  }

  // Expands the drives and folders down to the test folder, as a user would.
  TTreeNode* ExpandToFolder() {
    std::string path = Tree.Path;
    TTreeNode* node = nullptr;
    for (TTreeNode* drive : Picker->VDT1->Children(nullptr))
      if (_stricmp(TDrawTreeForm::DataOf(*drive).Path.c_str(), path.substr(0, 3).c_str()) == 0)
        node = drive;
    EXPECT_NE(node, nullptr) << "no drive node for " << path;
    size_t start = 3;
    while (node && start < path.size()) {
      size_t end = path.find('\\', start);
      std::string name = path.substr(start, end - start);
      EXPECT_TRUE(Picker->VDT1->Expand(*node)) << "could not expand before " << name;
      node = Child(node, name);
      EXPECT_NE(node, nullptr) << "no node " << name;
      start = end + 1;
    }
    if (node) {
      EXPECT_TRUE(Picker->VDT1->Expand(*node));
    }
    return node;
  }

  // The client point of a node's check box, found by the tree's own hit test.
  bool CheckBoxPoint(const TTreeNode& node, POINT& point) {
    Picker->VDT1->EnsureVisible(node);
    PumpFor(50);
    RECT row = Picker->VDT1->NodeRect(node, false);
    int y = (row.top + row.bottom) / 2;
    for (int x = 0; x < row.right; ++x) {
      TVHITTESTINFO hit{};
      hit.pt = {x, y};
      ::SendMessageW(Picker->VDT1->Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      if (hit.hItem == node.Item && (hit.flags & TVHT_ONITEMSTATEICON)) {
        point = {x + 3, y};
        return true;
      }
    }
    return false;
  }

  TNames Listed() const {
    TNames entries;
    for (int i = 0; i < Main->lstFiles->Count(); ++i)
      entries.push_back(Main->lstFiles->Item(i));
    return entries;
  }

  TPickerFolder Tree;
  std::unique_ptr<TDrawTreeForm> Picker;
};

TEST_F(FilePickerTest, ExpandingAFolderListsEveryEntryFoldersFirstInFoldedOrder) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);

  EXPECT_EQ(ChildNames(folder), (TNames{"Empty", "sub", "A.txt", "b.txt", "c", "c.txt", "_x.txt"}));
  struct TButtonCase {
    const char* Name;
    bool Expected;
  };
  for (const TButtonCase& c : {TButtonCase{"sub", true}, TButtonCase{"c.txt", false}}) {
    SCOPED_TRACE(c.Name);
    TTreeNode* node = Child(folder, c.Name);
    ASSERT_NE(node, nullptr);
    Picker->VDT1->Initialize(*node);
    EXPECT_EQ(Picker->VDT1->HasExpandButton(*node), c.Expected);
  }
}

TEST_F(FilePickerTest, DriveNodesFollowTheDriveStringsAndHaveNoCheckBox) {
  OpenPicker();
  std::vector<TTreeNode*> drives = Picker->VDT1->Children(nullptr);
  ASSERT_FALSE(drives.empty());
  char strings[512] = {};
  DWORD size = ::GetLogicalDriveStringsA(sizeof(strings), strings);
  ASSERT_GT(size, 0u);
  int index = 0;
  for (const char* root = strings; *root; root += strlen(root) + 1, ++index) {
    ASSERT_LT(index, static_cast<int>(drives.size()));
    EXPECT_EQ(TDrawTreeForm::DataOf(*drives[index]).Path, root);
    Picker->VDT1->Initialize(*drives[index]);
    auto state = ::SendMessageW(Picker->VDT1->Handle(), TVM_GETITEMSTATE,
                                reinterpret_cast<WPARAM>(drives[index]->Item), TVIS_STATEIMAGEMASK);
    EXPECT_EQ(state, 0) << root << " shows a check box";
  }
  EXPECT_EQ(index, static_cast<int>(drives.size()));
}

TEST_F(FilePickerTest, AnEmptyFolderLosesAnyExpandButtonWhenExpanded) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);
  TTreeNode* empty = Child(folder, "Empty");
  ASSERT_NE(empty, nullptr);

  // Wine's shell reports subfolders for every folder, so the button may show at first.
  EXPECT_FALSE(Picker->VDT1->Expand(*empty));
  EXPECT_TRUE(Picker->VDT1->Children(empty).empty());
  EXPECT_FALSE(Picker->VDT1->HasExpandButton(*empty));
}

TEST_F(FilePickerTest, HeaderClicksSortAscendingThenDescending) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);

  ASSERT_TRUE(Click(Picker->Header->Handle(), 40, 10));
  EXPECT_EQ(Picker->FSort.Column, 0);
  EXPECT_EQ(ChildNames(folder), (TNames{"Empty", "sub", "A.txt", "b.txt", "c", "c.txt", "_x.txt"}));

  ASSERT_TRUE(Click(Picker->Header->Handle(), 40, 10));
  EXPECT_EQ(ChildNames(folder), (TNames{"_x.txt", "c.txt", "c", "b.txt", "A.txt", "sub", "Empty"}));

  TTreeNode* sub = Child(folder, "sub");
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(Picker->VDT1->Expand(*sub));
  EXPECT_EQ(ChildNames(sub), (TNames{"inner.txt"}));
}

TEST_F(FilePickerTest, AListedPathStartsCheckedWithoutAHideCall) {
  WriteSetting("File", BytesToHexText(Tree.Path + "b.txt\r\n" + Tree.Path + "SUB\r\n"));
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);

  for (TTreeNode* child : Picker->VDT1->Children(folder)) {
    Picker->VDT1->Initialize(*child);
    bool listed = NameOf(child) == "b.txt" || NameOf(child) == "sub"; // case ignored
    EXPECT_EQ(Picker->VDT1->CheckedShown(*child), listed) << NameOf(child);
  }
  EXPECT_TRUE(Shell.Commands.empty()) << Shell.Commands.front();
  EXPECT_EQ(Listed(), (TNames{Tree.Path + "b.txt", Tree.Path + "SUB"}));
}

TEST_F(FilePickerTest, CheckingHidesTheNodesPathAndUncheckingUnhidesIt) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);
  TTreeNode* file = Child(folder, "c.txt");
  ASSERT_NE(file, nullptr);
  const std::string path = Tree.Path + "c.txt";
  POINT box{};
  ASSERT_TRUE(CheckBoxPoint(*file, box)) << "no check box on the node";

  ASSERT_TRUE(Click(Picker->VDT1->Handle(), box.x, box.y));
  ASSERT_TRUE(PumpUntil([&] { return Main->lstFiles->Count() == 1; }, 2000))
      << "checking hid nothing";
  EXPECT_EQ(Listed(), (TNames{path}));
  EXPECT_EQ(Shell.Commands,
            (TNames{"\"C:\\WINDOWS\\system32\\attrib.exe\" +h +s \"" + path + "\""}));
  EXPECT_TRUE(Picker->VDT1->CheckedShown(*file));

  ASSERT_TRUE(Click(Picker->VDT1->Handle(), box.x, box.y));
  ASSERT_TRUE(PumpUntil([&] { return Main->lstFiles->Count() == 0; }, 2000))
      << "unchecking unhid nothing";
  EXPECT_EQ(Shell.Commands,
            (TNames{"\"C:\\WINDOWS\\system32\\attrib.exe\" +h +s \"" + path + "\"",
                    "\"C:\\WINDOWS\\system32\\attrib.exe\" -h -s \"" + path + "\""}));
}

TEST_F(FilePickerTest, CheckingAFolderConcernsTheFolderAlone) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);
  TTreeNode* sub = Child(folder, "sub");
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(Picker->VDT1->Expand(*sub));
  TTreeNode* inner = Child(sub, "inner.txt");
  ASSERT_NE(inner, nullptr);
  POINT box{};
  ASSERT_TRUE(CheckBoxPoint(*sub, box));

  ASSERT_TRUE(Click(Picker->VDT1->Handle(), box.x, box.y));
  ASSERT_TRUE(PumpUntil([&] { return Main->lstFiles->Count() == 1; }, 2000));
  EXPECT_EQ(Shell.Commands,
            (TNames{"\"C:\\WINDOWS\\system32\\attrib.exe\" +h +s \"" + Tree.Path + "sub\""}));
  Picker->VDT1->Initialize(*inner);
  EXPECT_FALSE(Picker->VDT1->CheckedShown(*inner));
}

// Closes the first picker that the main window owns and notes where it stood.
class TPickerCloser {
public:
  explicit TPickerCloser(HWND main) : FMain(main), FThread([this] { Watch(); }) {}
  ~TPickerCloser() {
    FStop = true;
    FThread.join();
  }
  std::atomic<bool> Seen{false};
  RECT Bounds{};
  bool MainEnabled = true;

private:
  void Watch() {
    for (int i = 0; i < 500 && !FStop && !Seen; ++i) {
      ::Sleep(20);
      for (HWND window = ::GetTopWindow(nullptr); window;
           window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (::GetWindow(window, GW_OWNER) != FMain || !::IsWindowVisible(window))
          continue;
        wchar_t className[64] = {};
        ::GetClassNameW(window, className, 64);
        if (wcscmp(className, L"#32770") == 0)
          continue; // a message box
        ::GetWindowRect(window, &Bounds);
        MainEnabled = ::IsWindowEnabled(FMain) != FALSE;
        Seen = true;
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        break;
      }
    }
  }
  HWND FMain;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

TEST_F(FilePickerTest, TheRefreshButtonOfTheFilesPageOpensThePickerBesideTheMainWindow) {
  CreateMainWindow();
  Main->PageControl1->SetActivePageIndex(2);
  Main->PageControl1Change();
  RECT main;
  ::GetWindowRect(Main->Handle(), &main);

  TPickerCloser closer(Main->Handle());
  ASSERT_TRUE(Click(Main->BtnRefreshList->Handle(), 10, 10));
  ASSERT_TRUE(PumpUntil([&] { return closer.Seen.load(); }, 10000)) << "no picker opened";
  PumpFor(100);

  int width = closer.Bounds.right - closer.Bounds.left;
  EXPECT_EQ(width, 271);
  EXPECT_EQ(closer.Bounds.bottom - closer.Bounds.top, 330);
  EXPECT_EQ(closer.Bounds.top, main.top);
  int screen = ::GetSystemMetrics(SM_CXSCREEN);
  int expectedLeft =
      screen < main.right + width ? main.left - (main.right - main.left) : main.right;
  EXPECT_EQ(closer.Bounds.left, expectedLeft);
  EXPECT_FALSE(closer.MainEnabled) << "the picker was not modal";
  EXPECT_TRUE(::IsWindowEnabled(Main->Handle())) << "the main window stayed disabled";
}

} // namespace
} // namespace kvtest
