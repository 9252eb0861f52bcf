// The file picker over a folder tree made by the test, with the main window's
// callbacks behind it.

#include <filesystem>

#include "MainWindowFixture.h"
#include "filepicker/DrawTreeDemo.h"
#include "platform/win32/Win32Shell.h"
#include "ui/Text.h"

namespace kvtest {
namespace {

using TNames = std::vector<std::string>;

// Under case folding this sorts between A.txt and b.txt: the second characters decide against
// A.txt, and '.' (0x2E) comes before '_' (0x5F). Renaming it can move its place in FolderOrder.
const std::string LongName = "a_rather_long_file_name_that_wants_more_room_than_the_column.txt";

// A folder with two subfolders (one empty, one holding a file and a folder) and files of
// every kind, removed afterwards. It lies just below the drive, so that its names have room
// in the column.
class TPickerFolder {
public:
  TPickerFolder() {
    // The process id in the name keeps two test runs on one machine out of each other's folder.
    Path = "C:\\kv-pick-" + std::to_string(::GetCurrentProcessId()) + "\\";
    // CreateDirectoryA makes just the last part of a path, so a parent has to come before its
    // child: "" is the test folder itself, and "sub" precedes "sub\\deeper".
    for (const char* folder : {"", "sub", "sub\\deeper", "Empty"})
      ::CreateDirectoryA((Path + folder).c_str(), nullptr);
    // The names cover upper and lower case, a leading underscore, a name without an extension
    // beside the same name with one, and h.sys, which is made hidden and system below.
    for (std::string name : {"b.txt", "_x.txt", "A.txt", "c", "c.txt", "h.sys", "sub\\inner.txt"})
      Touch(name);
    Touch(LongName);
    ::SetFileAttributesA((Path + "h.sys").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  ~TPickerFolder() {
    ::SetFileAttributesA((Path + "h.sys").c_str(), FILE_ATTRIBUTE_NORMAL);
    // With an error code remove_all reports a failure instead of throwing; an exception that left
    // the destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Path), ignored);
  }
  std::string Path; // with a trailing backslash

private:
  // Leaves an empty file. It is opened without sharing, so the handle is closed at once; while it
  // stayed open, others could not open the file.
  void Touch(const std::string& name) {
    ::CloseHandle(::CreateFileA((Path + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  }
};

// The command line the main window runs, as the recording shell has it.
std::string Attrib(const std::string& switches, const std::string& path) {
  // The tests compare whole command lines, so the quotes and single spaces count. Attrib("+h +s",
  // "C:\\d\\c.txt") gives "C:\WINDOWS\system32\attrib.exe" +h +s "C:\d\c.txt", with both the
  // program and the path in quotes.
  return "\"C:\\WINDOWS\\system32\\attrib.exe\" " + switches + " \"" + path + "\"";
}

// Folders come first, then files, each group compared without case. '_' (0x5F) lies after 'Z'
// (0x5A) but before 'a' (0x61), so _x.txt at the end means that names are compared as upper case.
// "c" precedes "c.txt" because it is a prefix of it.
const TNames FolderOrder = {"Empty", "sub",   "A.txt", LongName, "b.txt",
                            "c",     "c.txt", "h.sys", "_x.txt"};

// The rows as painted, one 32-bit pixel each.
class TRowsPicture {
public:
  // The rows window draws itself into a memory bitmap, so windows that cover it on the screen do
  // not matter. The picture is taken once, here; after a scroll, click or resize a new one is
  // needed.
  explicit TRowsPicture(TVirtualDrawTree& tree) {
    HWND rows = tree.RowsHandle();
    RECT client{};
    ::GetClientRect(rows, &client);
    Width = client.right;
    Height = client.bottom;
    HDC screen = ::GetDC(rows);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made to match the screen and not the memory dc: a new memory dc holds a monochrome bitmap of
    // one pixel, and a bitmap that matched it would have no colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, Width, Height);
    // The old bitmap is kept so that it can be selected again before GetDIBits, which requires
    // that the bitmap it reads is not selected into a dc.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageW(rows, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::SelectObject(dc, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = -Height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits a pixel the lines of a DIB need no padding, so pixel (x, y) is simply element y *
    // Width + x.
    FPixels.resize(static_cast<size_t>(Width) * Height);
    ::GetDIBits(dc, bitmap, 0, Height, FPixels.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(rows, screen);
  }
  // A DIB pixel reads as 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so the channels are taken
  // apart and put together again: 0x00FF0000, pure red, becomes 0x000000FF. The position is not
  // checked; x must be below Width and y below Height.
  COLORREF At(int x, int y) const {
    DWORD bgr = FPixels[static_cast<size_t>(y) * Width + x];
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
  }
  // The rightmost pixel of dark text in the rows from top to bottom, right of left; -1.
  int RightmostInk(int left, int top, int bottom) const {
    // Dark means that the three channels add up to less than 300: black counts, a middle grey of
    // 128 each (384) does not. The bottom row is exclusive, and the area is clipped to the
    // picture.
    int found = -1;
    for (int y = std::max(top, 0); y < std::min(bottom, Height); ++y)
      for (int x = std::max(left, 0); x < Width; ++x) {
        COLORREF c = At(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100)
          found = std::max(found, x);
      }
    return found;
  }
  // Whether the text right of left ends in three dots: three narrow, flat marks apart.
  bool EndsInDots(int left, int top, int bottom) const {
    // Walks from the rightmost ink to the left, one mark at a time. With one-pixel dots at 200,
    // 204 and 208, right starts at 208, the mark is one column wide, the blank columns 207 to 205
    // are skipped, and the next round starts at 204. The height is measured in the leftmost column
    // of a mark.
    int right = RightmostInk(left, top, bottom);
    for (int dot = 0; dot < 3; ++dot) {
      int start = right;
      while (start > left && InkRows(start - 1, top, bottom) > 0)
        --start;
      if (right - start + 1 > 2 || InkRows(start, top, bottom) > 2)
        return false; // wider or taller than a dot
      right = start - 1;
      while (right > left && InkRows(right, top, bottom) == 0)
        --right;
      // A mark that begins at left, or one pixel right of it, also ends here, because no blank
      // column could be passed.
      if (right == start - 1)
        return false; // no gap before the next mark
    }
    return true;
  }
  // How many pixels of dark text the rectangle holds.
  int InkIn(const RECT& area) const {
    int ink = 0;
    // The columns are clipped here and the rows in InkRows; right and bottom are exclusive, as in
    // any RECT. The template argument is spelled out because RECT holds LONG and Width is int,
    // from which std::min and std::max cannot deduce one type.
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, Width); ++x)
      ink += InkRows(x, area.top, area.bottom);
    return ink;
  }
  int Width = 0;
  int Height = 0;

private:
  // How many rows of the column from top to bottom hold dark text.
  int InkRows(int x, int top, int bottom) const {
    // Uses the same darkness limit as RightmostInk; the two must change together, or EndsInDots
    // would measure other marks than it starts from. Rows are clipped, but x is not, so it must be
    // a column of the picture.
    int rows = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, Height); ++y) {
      COLORREF c = At(x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100)
        ++rows;
    }
    return rows;
  }
  // Width * Height pixels, line by line from the top.
  std::vector<DWORD> FPixels;
};

// Googletest builds a new fixture object for each test, so the folder tree on disk, the picker and
// its nodes are not carried over from one test to the next. A test calls OpenPicker before it uses
// Tree, Rows or the helpers built on them, because these go through Picker.
class FilePickerTest : public MainWindowFixture {
protected:
  void OpenPicker() {
    CreateMainWindow();
    Picker = std::make_unique<TDrawTreeForm>(*Main);
    Picker->Show();
    // The foreground can change after Show has returned, so messages are pumped until it has, and
    // the focus is checked after that. A failed ASSERT leaves this helper, not the test that
    // called it.
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == Picker->Handle(); }))
        << "the picker never came to the front";
    EXPECT_EQ(::GetFocus(), Picker->VDT1->RowsHandle()) << "the tree has not the keyboard";
  }

  // The picker was built on *Main, so it goes before the base class clears up. Where a test never
  // made one, reset does nothing.
  void TearDown() override {
    Picker.reset();
    MainWindowFixture::TearDown();
  }

  TTreeModel& Tree() const { return Picker->VDT1->Model; }
  HWND Rows() const { return Picker->VDT1->RowsHandle(); }

  // The part after the last backslash. A path without one comes back whole, since npos + 1 wraps
  // to 0; one that ends in a backslash, such as "C:\", gives an empty name.
  static std::string NameOf(const TTreeNode* node) {
    const std::string& path = TShellTree::DataOf(*node).Path;
    return path.substr(path.find_last_of('\\') + 1);
  }

  // The names keep the order of the nodes, so one comparison with an expected list checks the
  // sorting and also that no entry is missing or extra.
  TNames ChildNames(const TTreeNode* node) const {
    TNames names;
    for (unsigned i = 0; i < Tree().ChildCount(node); ++i)
      names.push_back(NameOf(Tree().Child(node, i)));
    return names;
  }

  // Compares without case, as Windows does with file names, and returns nullptr when no child
  // matches; the tests check for that before they use the node.
  TTreeNode* Child(const TTreeNode* parent, const std::string& name) const {
    for (unsigned i = 0; i < Tree().ChildCount(parent); ++i)
      if (_stricmp(NameOf(Tree().Child(parent, i)).c_str(), name.c_str()) == 0)
        return Tree().Child(parent, i);
    return nullptr;
  }

  // A drive node is found by the first three characters of the path, so "C:\kv-pick-1234\" looks
  // for the node whose path is "C:\", in either case.
  TTreeNode* DriveOf(const std::string& path) const {
    for (unsigned i = 0; i < Tree().RootNodeCount(); ++i) {
      TTreeNode* drive = Tree().Child(nullptr, i);
      if (_stricmp(TShellTree::DataOf(*drive).Path.c_str(), path.substr(0, 3).c_str()) == 0)
        return drive;
    }
    return nullptr;
  }

  // Expands the drive and folders down to the test folder and the folder itself.
  TTreeNode* ExpandToFolder() { return ExpandTo(Files.Path); }

  // The same for a folder given with its final backslash.
  TTreeNode* ExpandTo(const std::string& path) {
    // For "C:\kv-pick-1234\" start is 3 and end is 15, which cuts out "kv-pick-1234"; start then
    // becomes 16, the length, and the loop ends. The final backslash is needed: without it end is
    // npos, start wraps to 0 and the walk would begin again at "C:".
    TTreeNode* node = DriveOf(path);
    EXPECT_NE(node, nullptr) << "no drive node for " << path;
    for (size_t start = 3; node && start < path.size();) {
      size_t end = path.find('\\', start);
      std::string name = path.substr(start, end - start);
      // The parent is expanded before its child is looked up. EXPECT is used since ASSERT does not
      // compile in a function that returns a value; a missing node ends the loop, and the caller
      // gets nullptr.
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

  // Scrolls the node into view and waits until the rows are painted.
  void Show(const TTreeNode& node) {
    // GetUpdateRect returns zero once nothing is left to paint. Scrolling can move the rows, so
    // positions and pictures have to be taken after this call, not before.
    Picker->VDT1->ScrollIntoView(node);
    EXPECT_TRUE(PumpUntil([&] { return !::GetUpdateRect(Rows(), nullptr, FALSE); }));
  }

  POINT CheckBoxCentre(TTreeNode& node) {
    Show(node);
    // Read after Show, because the rectangle depends on the scroll position. The result is in
    // client coordinates of the rows window, as Click receives it.
    RECT box = Picker->VDT1->CheckBoxRect(node);
    EXPECT_LT(box.left, box.right) << "no check box on " << NameOf(&node);
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }

  // Selects the node's row with a click on its name.
  void SelectByClick(TTreeNode& node) {
    Show(node);
    RECT row = Picker->VDT1->NodeRect(node);
    // 150 lies within the 217 pixels the column has at first; a test that makes the column
    // narrower cannot count on this point. The wait below ends when the node itself has the focus
    // in the tree.
    ASSERT_TRUE(Click(Rows(), 150, (row.top + row.bottom) / 2));
    ASSERT_TRUE(PumpUntil([&] { return Tree().FocusedNode() == &node; }));
  }

  // Whether the node's box is drawn with a mark inside its frame.
  bool ShowsCheckMark(TTreeNode& node) {
    Show(node);
    // Three pixels are taken off each side so that the frame does not count as ink: a box from 10
    // to 23 is searched from 13 to 20.
    RECT box = Picker->VDT1->CheckBoxRect(node);
    ::InflateRect(&box, -3, -3);
    return TRowsPicture(*Picker->VDT1).InkIn(box) > 0;
  }

  // Reads the main window's list and not the tree, so a test sees what a check box has brought
  // about behind the picker.
  TNames Listed() const {
    TNames entries;
    for (int i = 0; i < Main->lstFiles->Count(); ++i)
      entries.push_back(Main->lstFiles->Item(i));
    return entries;
  }

  // Made with the fixture, so the files are on disk before a test body runs, and declared before
  // Picker, so they are removed after it.
  TPickerFolder Files;
  std::unique_ptr<TDrawTreeForm> Picker;
};

TEST_F(FilePickerTest, ExpandingAFolderListsEveryEntryFoldersFirstInFoldedOrder) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);

  EXPECT_EQ(ChildNames(folder), FolderOrder);
  struct TButtonCase {
    const char* Name;
    bool Expected;
  };
  for (const TButtonCase& c : {TButtonCase{"sub", true}, TButtonCase{"c.txt", false}}) {
    SCOPED_TRACE(c.Name);
    TTreeNode* node = Child(folder, c.Name);
    ASSERT_NE(node, nullptr);
    // Called by hand so that the answer does not depend on the row having been painted.
    Tree().InitializeNode(*node);
    EXPECT_EQ(node->HasChildren(), c.Expected);
  }
  TTreeNode* empty = Child(folder, "Empty");
  ASSERT_NE(empty, nullptr);
  // Expanding a folder without entries returns false. ExpandTo expects true at each level, so it
  // cannot be used on such a folder.
  EXPECT_FALSE(Picker->VDT1->Expand(*empty));
  EXPECT_FALSE(empty->HasChildren());
}

TEST_F(FilePickerTest, DriveRowsAre32PixelsHighAndTheRowsBelowThem20) {
  OpenPicker();
  TTreeNode* first = Tree().Child(nullptr, 0);
  ASSERT_NE(first, nullptr);
  RECT row = Picker->VDT1->NodeRect(*first);
  EXPECT_EQ(row.top, 0);
  EXPECT_EQ(row.bottom, 32);
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(DriveOf(Files.Path)->Height(), 32);
  EXPECT_EQ(folder->Height(), 20);
  EXPECT_EQ(folder->Child(0)->Height(), 20);

  // The horizontal grid line closes each row on its last pixel.
  Picker->VDT1->ScrollIntoView(*first);
  // Row positions in the picture count from the top of the window, so the first row has to be
  // scrolled back there, and painted, before pixel 31 can be its last.
  ASSERT_TRUE(PumpUntil([&] { return !::GetUpdateRect(Rows(), nullptr, FALSE); }));
  TRowsPicture picture(*Picker->VDT1);
  // A column of pixels inside the 217-pixel column. The first row covers 0 to 31, so its line is
  // expected at 31; 30 still belongs to the row, and 32 is already the next one.
  const int x = 200;
  const COLORREF line = ::GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(picture.At(x, 31), line);
  EXPECT_NE(picture.At(x, 30), line);
  EXPECT_NE(picture.At(x, 32), line);
}

TEST_F(FilePickerTest, DraggingTheColumnsDividerMovesWhereNamesAreCut) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);
  TTreeNode* longFile = Child(folder, LongName);
  ASSERT_NE(longFile, nullptr);
  Show(*longFile);
  // Takes a new picture and a new layout on each call, so the same check serves before and after
  // the divider moves.
  auto inkRight = [&] {
    TRowsPicture picture(*Picker->VDT1);
    TRowLayout row = Tree().RowLayout(*longFile, Picker->VDT1->Viewport());
    EXPECT_TRUE(picture.EndsInDots(row.ContentLeft, row.Top, row.Top + row.Height))
        << "the name does not end in \"...\"";
    return picture.RightmostInk(row.ContentLeft, row.Top, row.Top + row.Height);
  };
  // The name ends, shortened, within the text rectangle: five pixels inside the column.
  int before = inkRight();
  // The text rectangle ends at 212, exclusive, so the last possible pixel is 211. The lower limit,
  // 196, leaves room for a character that no longer fitted before the dots.
  EXPECT_LE(before, 217 - 5 - 1);
  EXPECT_GE(before, 217 - 5 - 16);

  HWND header = Picker->VDT1->HeaderHandle();
  ASSERT_TRUE(Drag(header, {217, 10}, {150, 10}));
  // Waits for a clear change and leaves the exact width to the check below, which allows three
  // pixels either way for where the divider was gripped.
  ASSERT_TRUE(PumpUntil([&] { return Tree().Header.ColumnWidth < 200; }))
      << "the column is still " << Tree().Header.ColumnWidth;
  int width = Tree().Header.ColumnWidth;
  EXPECT_NEAR(width, 150, 3);
  ASSERT_TRUE(PumpUntil([&] { return !::GetUpdateRect(Rows(), nullptr, FALSE); }));
  int after = inkRight();
  EXPECT_LE(after, width - 5 - 1);
  EXPECT_GE(after, width - 5 - 16);

  // A double click on the divider makes the column as wide as the widest name in view.
  ASSERT_TRUE(DoubleClick(header, width, 10));
  ASSERT_TRUE(PumpUntil([&] { return Tree().Header.ColumnWidth > 217; }))
      << "the column is still " << Tree().Header.ColumnWidth;
  HDC dc = ::GetDC(Rows());
  TGdiObject font(CreateFontObject(TFontSpec{}));
  // The name is measured with the font of a default TFontSpec; the former font goes back before
  // the dc is released. text.cx serves the width check and the check of the fitted name.
  HGDIOBJ old = ::SelectObject(dc, font.Get());
  SIZE text{};
  ::GetTextExtentPoint32A(dc, LongName.c_str(), static_cast<int>(LongName.size()), &text);
  ::SelectObject(dc, old);
  ::ReleaseDC(Rows(), dc);
  // The viewport here is made up: only the distance from CellLeft to ContentLeft is used, and that
  // does not depend on where the row lies.
  TRowLayout row = Tree().RowLayout(*longFile, {0, 0, 1000, 1000});
  // Room for the name between the text margins, with the one pixel the rectangle keeps.
  EXPECT_GE(Tree().Header.ColumnWidth, row.ContentLeft - row.CellLeft + text.cx + 9);
  // The first member has to hold the size of the structure, and the mask selects what is filled
  // in. nMax is the last position and not a count: a column of 400 pixels gives 399.
  SCROLLINFO info{sizeof(info), SIF_RANGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(Rows(), SB_HORZ, &info);
  EXPECT_EQ(info.nMax, Tree().Header.ColumnWidth - 1) << "sideways only as far as the column";

  // Scrolled to the column's right end, the fitted name shows whole, without "...".
  ::SendMessageW(Rows(), WM_HSCROLL, SB_RIGHT, 0);
  ASSERT_TRUE(PumpUntil([&] { return !::GetUpdateRect(Rows(), nullptr, FALSE); }));
  TRowsPicture fitted(*Picker->VDT1);
  row = Tree().RowLayout(*longFile, Picker->VDT1->Viewport());
  // After scrolling to the right the content can begin left of the window, at a negative position.
  // The search is clipped to 0, but the expected end below is still counted from the real
  // ContentLeft.
  int left = std::max(row.ContentLeft, 0);
  EXPECT_FALSE(fitted.EndsInDots(left, row.Top, row.Top + row.Height)) << "the fitted name is cut";
  // The ink may stop up to three pixels short of the measured width, since a character's cell can
  // end in blank columns.
  int end = row.ContentLeft + Tree().TextMargin + text.cx;
  int ink = fitted.RightmostInk(left, row.Top, row.Top + row.Height);
  EXPECT_LE(ink, end);
  EXPECT_GE(ink, end - 3);
}

TEST_F(FilePickerTest, TheDialogIsSizeableAndTheTreeFollowsItsClientWidth) {
  OpenPicker();
  RECT frame{};
  ::GetWindowRect(Picker->Handle(), &frame);
  EXPECT_EQ(frame.right - frame.left, 271);
  EXPECT_EQ(frame.bottom - frame.top, 330);
  // WM_NCHITTEST takes screen coordinates, which GetWindowRect supplies. The point is two pixels
  // inside the right edge, at half height, away from the corners.
  LRESULT edge = ::SendMessageW(Picker->Handle(), WM_NCHITTEST, 0,
                                MAKELPARAM(frame.right - 2, (frame.top + frame.bottom) / 2));
  EXPECT_EQ(edge, HTRIGHT) << "the right border does not size the dialog";

  // Sized as the border would size it.
  ::SetWindowPos(Picker->Handle(), nullptr, 0, 0, 371, 330,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  ASSERT_TRUE(PumpUntil([&] {
    ::GetClientRect(Picker->Handle(), &client);
    // The whole dialog was 271 pixels wide, so a client area wider than 300 can only come from the
    // new size.
    return client.right > 300;
  })) << "the dialog did not grow";
  EXPECT_TRUE(PumpUntil([&] { return Picker->VDT1->Width() == client.right; }))
      << "tree " << Picker->VDT1->Width() << " client " << client.right;
  // Just the width of the dialog was changed, so the tree keeps its height, and the column does
  // not stretch with the tree.
  EXPECT_EQ(Picker->VDT1->Height(), 269);
  EXPECT_EQ(Picker->VDT1->Left(), 0);
  EXPECT_EQ(Tree().Header.ColumnWidth, 217);
}

TEST_F(FilePickerTest, ACheckByMouseAndBySpaceHidesExactlyThatEntry) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);
  TTreeNode* clicked = Child(folder, "c.txt");
  TTreeNode* spaced = Child(folder, "b.txt");
  ASSERT_TRUE(clicked && spaced);
  const std::string clickedPath = Files.Path + "c.txt";
  const std::string spacedPath = Files.Path + "b.txt";

  POINT box = CheckBoxCentre(*clicked);
  ASSERT_TRUE(Click(Rows(), box.x, box.y));
  // The list of the main window is the sign that the check has gone through; the command and the
  // state of the box are compared after that.
  ASSERT_TRUE(PumpUntil([&] { return Main->lstFiles->Count() == 1; }, 2000))
      << "checking hid nothing";
  EXPECT_EQ(Listed(), (TNames{clickedPath}));
  EXPECT_EQ(Shell.Commands, (TNames{Attrib("+h +s", clickedPath)}));
  EXPECT_EQ(clicked->CheckState(), TCheckState::Checked);
  EXPECT_TRUE(ShowsCheckMark(*clicked)) << "the checked box is drawn empty";
  EXPECT_FALSE(ShowsCheckMark(*spaced)) << "an unchecked box is drawn with a mark";

  // A click on the name only selects the row; Space then toggles its box.
  ASSERT_NO_FATAL_FAILURE(SelectByClick(*spaced));
  // The count still being 1 shows that the click on the name did not toggle the box.
  EXPECT_EQ(Main->lstFiles->Count(), 1);
  KeyDown(VK_SPACE);
  KeyUp(VK_SPACE);
  ASSERT_TRUE(PumpUntil([&] { return Main->lstFiles->Count() == 2; }, 2000)) << "Space hid nothing";
  EXPECT_EQ(Listed(), (TNames{clickedPath, spacedPath}));
  KeyDown(VK_SPACE);
  KeyUp(VK_SPACE);
  ASSERT_TRUE(PumpUntil([&] { return Main->lstFiles->Count() == 1; }, 2000))
      << "Space unhid nothing";
  EXPECT_EQ(Listed(), (TNames{clickedPath}));
  // The complete list is compared, so an extra, repeated or misplaced command fails too. Only
  // b.txt is unhidden; c.txt keeps its check.
  EXPECT_EQ(Shell.Commands, (TNames{Attrib("+h +s", clickedPath), Attrib("+h +s", spacedPath),
                                    Attrib("-h -s", spacedPath)}));
  EXPECT_EQ(clicked->CheckState(), TCheckState::Checked);
}

TEST_F(FilePickerTest, ButtonClicksExpandAndCollapseAndADoubleClickOnANameToo) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);
  TTreeNode* sub = Child(folder, "sub");
  ASSERT_NE(sub, nullptr);
  // Worked out again before each click, because expanding and scrolling can move the row. The
  // point is half an indent right of ButtonLeft: with an indent of 18 and ButtonLeft at 36 it is
  // 45.
  auto buttonOf = [&] {
    Show(*sub);
    TRowLayout row = Tree().RowLayout(*sub, Picker->VDT1->Viewport());
    return POINT{row.ButtonLeft + Tree().Indent / 2, row.Top + row.Height / 2};
  };

  POINT button = buttonOf();
  ASSERT_TRUE(Click(Rows(), button.x, button.y));
  ASSERT_TRUE(PumpUntil([&] { return sub->Expanded(); })) << "the button did not expand";
  EXPECT_EQ(ChildNames(sub), (TNames{"deeper", "inner.txt"}));
  EXPECT_NE(Tree().FocusedNode(), sub) << "the button selected the row";
  button = buttonOf();
  ASSERT_TRUE(Click(Rows(), button.x, button.y));
  ASSERT_TRUE(PumpUntil([&] { return !sub->Expanded(); })) << "the button did not collapse";

  button = buttonOf();
  // 80 pixels right of the button the pointer is on the name, past the check box. Unlike the
  // button, this also moves the focus to the row.
  ASSERT_TRUE(DoubleClick(Rows(), button.x + 80, button.y));
  ASSERT_TRUE(PumpUntil([&] { return sub->Expanded(); })) << "the double click did nothing";
  EXPECT_EQ(Tree().FocusedNode(), sub);

  // The selection covers the whole row, its indentation too.
  Show(*sub);
  TRowsPicture picture(*Picker->VDT1);
  TRowLayout row = Tree().RowLayout(*sub, Picker->VDT1->Viewport());
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  // Two points just inside the cell's left and right edges must have the highlight colour, and one
  // just beyond the right edge must not.
  EXPECT_EQ(picture.At(row.CellLeft + 1, row.Top + 2), highlight);
  EXPECT_EQ(picture.At(row.CellRight - 3, row.Top + 2), highlight);
  EXPECT_NE(picture.At(row.CellRight + 3, row.Top + 2), highlight);
}

TEST_F(FilePickerTest, TheScrollBarStepsBy32PixelsAndAWheelNotchByThreeRows) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);
  Picker->VDT1->ScrollIntoView(*Tree().FirstVisible());
  // The steps below are counted from offset 0, so the test stops here if the tree is not at its
  // top.
  ASSERT_EQ(Picker->VDT1->Viewport().OffsetY, 0);
  ::SendMessageW(Rows(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(Picker->VDT1->Viewport().OffsetY, 32);
  ::SendMessageW(Rows(), WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(Picker->VDT1->Viewport().OffsetY, 0);

  UINT lines = 0;
  ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // The expected 60 pixels are three lines of 20-pixel rows, so they hold only under this system
  // setting.
  ASSERT_EQ(lines, 3u);
  ::SendMessageW(Rows(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  // A negative delta turns the wheel towards the user and scrolls down. SendMessage returns after
  // the window has handled the message, so no wait is needed.
  EXPECT_EQ(Picker->VDT1->Viewport().OffsetY, 60);
  ::SendMessageW(Rows(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
  EXPECT_EQ(Picker->VDT1->Viewport().OffsetY, 60) << "half a notch scrolled";
  ::SendMessageW(Rows(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
  // Two halves make one notch: the first 60 of 120 must be remembered without scrolling, and the
  // second completes the notch and takes the offset from 60 back to 0.
  EXPECT_EQ(Picker->VDT1->Viewport().OffsetY, 0);
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(Rows(), SB_VERT, &info);
  // nMax is inclusive, hence one less than the height of all rows; the page is the visible height.
  EXPECT_EQ(info.nMax, Tree().TotalHeight() - 1);
  EXPECT_EQ(static_cast<int>(info.nPage), Picker->VDT1->Viewport().Height);
}

TEST_F(FilePickerTest, PageKeysMoveTheSelectionDownAndUpAndPlusAndMinusFoldAFolder) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);
  TTreeNode* first = Child(folder, "Empty");
  TTreeNode* sub = Child(folder, "sub");
  ASSERT_TRUE(first && sub);

  ASSERT_NO_FATAL_FAILURE(SelectByClick(*first));
  KeyDown(VK_NEXT);
  KeyUp(VK_NEXT);
  ASSERT_NE(Tree().FocusedNode(), nullptr);
  // Only the direction is checked, by the position of the nodes in the tree, not how many rows a
  // page covers.
  EXPECT_GT(Tree().NodeTop(*Tree().FocusedNode()), Tree().NodeTop(*first))
      << "Page Down did not go down";
  TTreeNode* below = Tree().FocusedNode();
  KeyDown(VK_PRIOR);
  KeyUp(VK_PRIOR);
  ASSERT_NE(Tree().FocusedNode(), nullptr);
  EXPECT_LT(Tree().NodeTop(*Tree().FocusedNode()), Tree().NodeTop(*below))
      << "Page Up did not go up";

  // The focus is set in the model, and the characters go straight to the rows window, so neither
  // the mouse nor the keyboard layout plays a part.
  Tree().SetFocusedNode(sub);
  ::SendMessageW(Rows(), WM_CHAR, L'+', 0);
  EXPECT_TRUE(sub->Expanded()) << "+ did not expand the folder";
  ::SendMessageW(Rows(), WM_CHAR, L'-', 0);
  EXPECT_FALSE(sub->Expanded()) << "- did not collapse the folder";
}

TEST_F(FilePickerTest, HeaderClicksSortAscendingThenDescendingWithTheirGlyph) {
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);
  HWND header = Picker->VDT1->HeaderHandle();
  // Reads the two sort bits from the header's first item; 0 means that no arrow is shown.
  auto glyph = [&] {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    ::SendMessageW(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  };
  // The entries are already in ascending order, but before the first click the header shows no
  // arrow for it.
  EXPECT_EQ(glyph(), 0);

  // x = 40 is well inside the column; the divider at its right end would start a resize.
  ASSERT_TRUE(Click(header, 40, 10));
  ASSERT_TRUE(PumpUntil([&] { return Tree().Header.SortColumn == 0; }));
  EXPECT_EQ(ChildNames(folder), FolderOrder);
  EXPECT_EQ(glyph(), HDF_SORTUP);

  ASSERT_TRUE(Click(header, 40, 10));
  ASSERT_TRUE(PumpUntil([&] { return Tree().Header.SortDirection == TSortDirection::Descending; }));
  // The exact reverse of FolderOrder, so the folders go to the end as well.
  EXPECT_EQ(ChildNames(folder),
            (TNames{"_x.txt", "h.sys", "c.txt", "c", "b.txt", LongName, "A.txt", "sub", "Empty"}));
  EXPECT_EQ(glyph(), HDF_SORTDOWN);

  TTreeNode* sub = Child(folder, "sub");
  ASSERT_NE(sub, nullptr);
  // This folder is expanded after the sort was set, so its entries must come in descending order
  // from the start.
  ASSERT_TRUE(Picker->VDT1->Expand(*sub));
  EXPECT_EQ(ChildNames(sub), (TNames{"inner.txt", "deeper"}));
}

TEST_F(FilePickerTest, AListedPathStartsCheckedWithoutAHideCall) {
  // Written before OpenPicker creates the main window, so that the list is there from the
  // beginning. The setting is the hex text of the paths, each closed by a line break; "SUB"
  // differs in case from the folder on disk.
  WriteSetting("File", BytesToHexText(Files.Path + "b.txt\r\n" + Files.Path + "SUB\r\n"));
  OpenPicker();
  TTreeNode* folder = ExpandToFolder();
  ASSERT_NE(folder, nullptr);

  for (unsigned i = 0; i < folder->ChildCount(); ++i) {
    TTreeNode* child = folder->Child(i);
    Tree().InitializeNode(*child);
    bool listed = NameOf(child) == "b.txt" || NameOf(child) == "sub"; // case ignored
    EXPECT_EQ(child->CheckState() == TCheckState::Checked, listed) << NameOf(child);
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(Shell.Commands.empty()) << Shell.Commands.front();
  // The list keeps the spelling of the setting: "SUB" matches the folder but is not rewritten as
  // "sub".
  EXPECT_EQ(Listed(), (TNames{Files.Path + "b.txt", Files.Path + "SUB"}));
}

// Closes the first picker that the main window owns and notes where it stood.
class TPickerCloser {
public:
  // The modal loop of the picker keeps the test's own thread busy, so a second thread has to find
  // the window and close it.
  explicit TPickerCloser(HWND main) : FMain(main), FThread([this] { Watch(); }) {}
  ~TPickerCloser() {
    // The thread must be joined before its members go: destroying a joinable std::thread ends the
    // program. The flag cuts the search short if no picker has come.
    FStop = true;
    FThread.join();
  }
  // Set after Bounds and MainEnabled are written; a thread that reads true here can read those two
  // without a lock.
  std::atomic<bool> Seen{false};
  RECT Bounds{};
  bool MainEnabled = true;

private:
  void Watch() {
    // 500 rounds of 20 ms give at least ten seconds, in step with the test's wait of 10000 ms.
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
        // Has to be read before the window is told to close, because the main window is enabled
        // again when the modal loop ends.
        MainEnabled = ::IsWindowEnabled(FMain) != FALSE;
        // WM_CLOSE is posted and not sent, so this thread does not wait for the other to handle
        // it.
        Seen = true;
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        break;
      }
    }
  }
  HWND FMain;
  std::atomic<bool> FStop{false};
  // Declared last, so that the flags and the window handle are initialised before the thread
  // starts to use them.
  std::thread FThread;
};

TEST_F(FilePickerTest, TheRefreshButtonOfTheFilesPageOpensThePickerBesideTheMainWindow) {
  CreateMainWindow();
  Main->PageControl1->SetActivePageIndex(2);
  Main->PageControl1Change();
  RECT main;
  ::GetWindowRect(Main->Handle(), &main);

  // Must exist before the click; once the picker is open, the test's thread stays in its modal
  // loop until somebody closes it.
  TPickerCloser closer(Main->Handle());
  ASSERT_TRUE(Click(Main->BtnRefreshList->Handle(), 10, 10));
  ASSERT_TRUE(PumpUntil([&] { return closer.Seen.load(); }, 10000)) << "no picker opened";
  ASSERT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(Main->Handle()) != FALSE; }))
      << "the picker's modal loop did not end";

  int width = closer.Bounds.right - closer.Bounds.left;
  EXPECT_EQ(width, 271);
  EXPECT_EQ(closer.Bounds.bottom - closer.Bounds.top, 330);
  EXPECT_EQ(closer.Bounds.top, main.top);
  int screen = ::GetSystemMetrics(SM_CXSCREEN);
  // The picker stands at the right edge if it fits, otherwise left by the main window's own width.
  // On a screen of 1920, a main window from 900 to 1600 puts it at 1600 (1871 fits); one from 1000
  // to 1700 would need 1971, so it goes to 300.
  int expectedLeft =
      screen < main.right + width ? main.left - (main.right - main.left) : main.right;
  EXPECT_EQ(closer.Bounds.left, expectedLeft);
  EXPECT_FALSE(closer.MainEnabled) << "the picker was not modal";
}

// Starts each command for real and writes it down.
class TStartingShell : public platform::IShell {
public:
  std::string SystemFolder() override { return FReal.SystemFolder(); }
  // The command is written down before it is started, so it stays in the list even if starting it
  // fails.
  void RunHidden(const std::string& commandLine) override {
    Commands.push_back(commandLine);
    FReal.RunHidden(commandLine);
  }
  void OpenInExplorer(platform::THandle, const std::string&) override {}
  std::vector<std::string> Commands;

private:
  platform::TWin32Shell FReal;
};

// Plain names, a Chinese name and a Korean one, which code page 936 lacks, made through
// the wide functions and removed afterwards.
class TNamesFolder {
public:
  TNamesFolder() {
    ::CreateDirectoryW(Path.c_str(), nullptr);
    for (const std::wstring& name : Names)
      ::CloseHandle(::CreateFileW((Path + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  ~TNamesFolder() {
    for (const std::wstring& name : Names)
      ::SetFileAttributesW((Path + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Path), ignored);
  }
  // The name's short form as the volume gives it to the wide call.
  std::string ShortName(const std::wstring& name) const {
    // The file has to exist, because the short form is looked up on the volume. The call returns a
    // whole path, of which the part after the last backslash is kept and converted to the system
    // code page.
    wchar_t shortPath[MAX_PATH] = {};
    ::GetShortPathNameW((Path + name).c_str(), shortPath, MAX_PATH);
    std::wstring shortName = shortPath;
    return WideToSystem(shortName.substr(shortName.rfind(L'\\') + 1));
  }
  DWORD Attributes(const std::wstring& name) const {
    return ::GetFileAttributesW((Path + name).c_str());
  }
  std::wstring Path = L"C:\\kv-exact-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
  // Built from Path, so it has to be declared after it: members are initialised in the order of
  // declaration.
  std::string NarrowPath = WideToSystem(Path); // ASCII
  // The tests use the positions: 0, 2 and 3 are checked, and 1 stays untouched as a control. Keep
  // the order when adding names.
  const std::vector<std::wstring> Names = {L"a.txt", L"b.txt", L"\u4E2D\u6587.txt", L"\uD55C.txt"};
};

// The picker over those names, with a main window whose attribute commands really run.
class ExactEntriesTest : public FilePickerTest {
protected:
  void SetUp() override {
    FilePickerTest::SetUp();
    ASSERT_EQ(::GetACP(), 936u) << "these tests need code page 936";
    // Puts StartingShell in the place of the recording shell. This happens in SetUp, before a
    // test's OpenPicker creates the main window.
    System = std::make_unique<TMainPlatform>(TMainPlatform{Windows, HotKeys, StartingShell, Tray});
  }

  // The node that shows the name.
  TTreeNode* NodeShowing(const TTreeNode* folder, const std::wstring& name) const {
    for (unsigned i = 0; i < Tree().ChildCount(folder); ++i) {
      TTreeNode* node = Tree().Child(folder, i);
      const std::wstring& trueName = TShellTree::DataOf(*node).TrueName;
      // An empty TrueName means that the name in the path is the one shown. Otherwise the path
      // holds the short name, and TrueName has to be compared. Unlike Child, this comparison minds
      // the case.
      if ((trueName.empty() ? SystemToWide(NameOf(node)) : trueName) == name)
        return node;
    }
    return nullptr;
  }

  // In the order of Names.Names, so an index into that list also fits the result.
  std::vector<DWORD> AllAttributes() const {
    std::vector<DWORD> all;
    for (const std::wstring& name : Names.Names)
      all.push_back(Names.Attributes(name));
    return all;
  }

  TStartingShell StartingShell;
  TNamesFolder Names;
};

TEST_F(ExactEntriesTest, CheckingEachNameHidesExactlyThatEntryAndUncheckingRestoresIt) {
  OpenPicker();
  TTreeNode* folder = ExpandTo(Names.NarrowPath);
  ASSERT_NE(folder, nullptr);
  const std::vector<DWORD> original = AllAttributes();
  // The test recognises a change by comparing with these values, so it first makes sure that the
  // four files start with the archive attribute alone.
  ASSERT_EQ(original, std::vector<DWORD>(4, FILE_ATTRIBUTE_ARCHIVE));
  struct TCase {
    size_t Index; // in Names.Names
    std::string ListedName;
  };
  const TCase cases[] = {{2, "\xD6\xD0\xCE\xC4.txt"}, // 中文.txt
                         {3, Names.ShortName(L"\uD55C.txt")},
                         {0, "a.txt"}};
  // A '?' would be the substitute for a character the code page lacks, and in a command line it
  // acts as a wildcard that could match other entries.
  ASSERT_EQ(cases[1].ListedName.find_first_of("?*"), std::string::npos);
  const DWORD hiding = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

  // Each check waits for its own entry; the entries not yet checked, and b.txt, which never
  // is, stay as they were. Wine's attrib applies one switch of the two, which is enough.
  std::vector<DWORD> expected = original;
  std::vector<std::string> listed;
  for (const TCase& c : cases) {
    const std::wstring& name = Names.Names[c.Index];
    SCOPED_TRACE(Utf8(name));
    TTreeNode* node = NodeShowing(folder, name);
    ASSERT_NE(node, nullptr) << "no node shows the name";
    POINT box = CheckBoxCentre(*node);
    ASSERT_TRUE(Click(Rows(), box.x, box.y));
    // A real process sets the attribute, and it can finish after the list has changed, so the wait
    // is on the file itself and a long one.
    ASSERT_TRUE(PumpUntil([&] { return Names.Attributes(name) != original[c.Index]; }, 15000))
        << "the entry never changed";
    EXPECT_NE(Names.Attributes(name) & hiding, 0u);
    // The value found is taken over, as either of the two attributes will do; the comparison of
    // all four files then shows whether another one was touched.
    expected[c.Index] = Names.Attributes(name);
    EXPECT_EQ(AllAttributes(), expected) << "another entry changed";
    listed.push_back(Names.NarrowPath + c.ListedName);
    EXPECT_EQ(Listed(), listed);
    EXPECT_EQ(node->CheckState(), TCheckState::Checked);
  }
  for (const TCase& c : cases) {
    const std::wstring& name = Names.Names[c.Index];
    SCOPED_TRACE(Utf8(name));
    TTreeNode* node = NodeShowing(folder, name);
    POINT box = CheckBoxCentre(*node);
    ASSERT_TRUE(Click(Rows(), box.x, box.y));
    ASSERT_TRUE(PumpUntil([&] { return Names.Attributes(name) == original[c.Index]; }, 15000))
        << "the entry was never restored";
    // The expected values go back one entry at a time, so the entries still checked must stay
    // hidden while this one is restored.
    expected[c.Index] = original[c.Index];
    EXPECT_EQ(AllAttributes(), expected) << "another entry changed";
  }
  EXPECT_TRUE(Listed().empty());
  // Three checks and three unchecks, one command each.
  ASSERT_EQ(StartingShell.Commands.size(), 6u);
  for (const std::string& command : StartingShell.Commands)
    EXPECT_EQ(command.find_first_of("?*"), std::string::npos) << command;
}

TEST_F(ExactEntriesTest, ANameOutsideTheCodePageShowsItselfWhileItsPathHoldsItsShortName) {
  OpenPicker();
  TTreeNode* folder = ExpandTo(Names.NarrowPath);
  ASSERT_NE(folder, nullptr);
  TTreeNode* korean = NodeShowing(folder, L"\uD55C.txt");
  ASSERT_NE(korean, nullptr);
  const std::string shortName = Names.ShortName(L"\uD55C.txt");
  EXPECT_EQ(TShellTree::DataOf(*korean).Path, Names.NarrowPath + shortName);

  HDC dc = ::GetDC(Rows());
  TGdiObject font(CreateFontObject(TFontSpec{}));
  HGDIOBJ old = ::SelectObject(dc, font.Get());
  // The Korean name is measured through the wide call with a length of 5 UTF-16 units: one for the
  // syllable and four for ".txt".
  SIZE own{}, byShortName{};
  ::GetTextExtentPoint32W(dc, L"\uD55C.txt", 5, &own);
  ::GetTextExtentPoint32A(dc, shortName.c_str(), static_cast<int>(shortName.size()), &byShortName);
  ::SelectObject(dc, old);
  ::ReleaseDC(Rows(), dc);
  // The column below leaves ten spare pixels; only if the short name is clearly wider than that
  // can the picture tell which of the two was drawn.
  ASSERT_GT(byShortName.cx, own.cx + 20);

  // A column with room for the Korean name and ten pixels more, not for the short name:
  // the name is drawn whole, without "...", and ends where the Korean name ends.
  Show(*korean);
  TRowLayout row = Tree().RowLayout(*korean, Picker->VDT1->Viewport());
  // With the content 60 pixels into the cell, a margin of 4 and a name of 40 pixels, the column
  // becomes 60 + 8 + 1 + 40 + 10 = 119. A short name wider than 60 would then be cut and end in
  // dots.
  Picker->VDT1->SetColumnWidth(row.ContentLeft - row.CellLeft + 2 * Tree().TextMargin + 1 + own.cx +
                               10);
  Show(*korean);
  // The layout is read again, because the new column width and the scrolling can have changed it.
  row = Tree().RowLayout(*korean, Picker->VDT1->Viewport());
  TRowsPicture picture(*Picker->VDT1);
  EXPECT_FALSE(picture.EndsInDots(row.ContentLeft, row.Top, row.Top + row.Height));
  int end = row.ContentLeft + Tree().TextMargin + own.cx;
  int ink = picture.RightmostInk(row.ContentLeft, row.Top, row.Top + row.Height);
  EXPECT_LE(ink, end);
  EXPECT_GE(ink, end - 3);
}

} // namespace
} // namespace kvtest
