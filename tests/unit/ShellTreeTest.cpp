// The file picker's tree over a file system double: drives, folder reads, order, checks.

#include "filepicker/ShellTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeFileSystem.h"

namespace {

using TNames = std::vector<std::string>;

// Code page 936: bytes 0x81 to 0xFE lead a double-byte character.
class TGbkCodePage : public platform::ICodePage {
public:
  bool IsLeadByte(unsigned char byte) const override { return byte >= 0x81 && byte <= 0xFE; }
};

// Drives A (removable), C (fixed), D (optical) and E (fixed); C:\x holds folders and
// files of every kind.
class ShellTreeTest : public ::testing::Test {
protected:
  // Only fills the file system double. The tree has no nodes until a test calls CreateDrives or
  // OpenX, so a test can still change Files or Listed before anything is read.
  ShellTreeTest() {
    Files.AddDrive('A', 2, fake::ShellFolder | fake::ShellSubfolders);
    Files.AddDrive('C', 3, fake::ShellFolder | fake::ShellSubfolders);
    Files.AddDrive('D', 5, fake::ShellFolder | fake::ShellSubfolders);
    Files.AddDrive('E', 3, fake::ShellFolder | fake::ShellSubfolders);
    Files.Add("C:\\", "x", fake::Folder, fake::ShellFolder | fake::ShellSubfolders);
    const std::string x = "C:\\x\\";
    // Reported with subfolders, as Wine's shell reports every folder: the read shows.
    Files.Add(x, "Empty", fake::Folder, fake::ShellFolder | fake::ShellSubfolders);
    // Reported without subfolders, so whether sub and bare get a button rests on the search for a
    // file in them.
    Files.Add(x, "sub", fake::Folder, fake::ShellFolder); // holds a hidden system file only
    Files.Add("C:\\x\\sub\\", "h.sys", fake::Hidden | fake::System, fake::ShellFile);
    Files.Add(x, "bare", fake::Folder, fake::ShellFolder); // nothing in it
    Files.Add(x, "Gone", fake::Folder, fake::ShellFolder | fake::ShellSubfolders);
    // Names that tell sorting rules apart: mixed case, a leading underscore, and "c" as a prefix
    // of "c.txt".
    for (const char* name : {"b.txt", "_x.txt", "A.txt", "c", "c.txt", "y.txt"})
      Files.Add(x, name, fake::Archive, fake::ShellFile);
    Files.Add(x, "s.sys", fake::Hidden | fake::System, fake::ShellFile);
    // Folders whose search fails are written with their closing backslash, whereas UnboundFolders
    // takes them without it.
    Files.FailingFolders = {"C:\\x\\Gone\\"};
    // Differs from the 20 expected of folder entries, so the height checks show that drives take
    // this default and entries do not.
    Tree.DefaultNodeHeight = 32;
  }

  // Forgets the parses recorded while the nodes were created, so that later checks on
  // DesktopParses cover what the test itself sets off.
  void CreateDrives() {
    Shell.CreateDriveNodes();
    Files.DesktopParses.clear();
  }

  // Finds the node by the first letter of its path rather than by position, because sorting moves
  // the nodes. Returns null if there is no such drive, which the callers here do not expect.
  TTreeNode* Drive(char letter) const {
    for (unsigned i = 0; i < Tree.RootNodeCount(); ++i)
      if (TShellTree::DataOf(*Tree.Child(nullptr, i)).Path[0] == letter)
        return Tree.Child(nullptr, i);
    return nullptr;
  }

  // Finds a direct child by the text after the last backslash byte, with exact case, or returns
  // null. It works on bytes and knows no code page, so a name that ends in a second byte 0x5C
  // cannot be found this way and has to be fetched by index.
  static TTreeNode* Child(const TTreeNode& parent, const std::string& name) {
    for (unsigned i = 0; i < parent.ChildCount(); ++i) {
      const std::string& path = TShellTree::DataOf(*parent.Child(i)).Path;
      if (path.substr(path.find_last_of('\\') + 1) == name)
        return parent.Child(i);
    }
    return nullptr;
  }

  // Gives the nodes in their current order, reading just their paths and so initialising none of
  // them. Drives are listed by their whole path, since nothing follows the last backslash of
  // "C:\".
  static TNames Names(const TTreeNode* parent, const TTreeModel& tree) {
    TNames names;
    for (unsigned i = 0; i < tree.ChildCount(parent); ++i) {
      const std::string& path = TShellTree::DataOf(*tree.Child(parent, i)).Path;
      names.push_back(parent ? path.substr(path.find_last_of('\\') + 1) : path);
    }
    return names;
  }

  // Expands C and then C:\x, as the user would.
  TTreeNode* OpenX() {
    CreateDrives();
    TTreeNode* c = Drive('C');
    // The ASSERT macros return without a value and so cannot be used in a function that returns a
    // node. A failure is recorded here and the caller must check the result for null.
    EXPECT_TRUE(Tree.Expand(*c));
    TTreeNode* x = Child(*c, "x");
    EXPECT_NE(x, nullptr);
    if (x)
      Tree.InitializeNode(*x);
    Files.Searches.clear();
    Files.FolderBinds.clear();
    Files.FolderParses.clear();
    Files.DesktopParses.clear();
    Files.IconLookups.clear();
    Files.Cursor.clear();
    EXPECT_TRUE(x && Tree.Expand(*x));
    return x;
  }

  fake::TFileSystem Files;
  TGbkCodePage Gbk;
  TFilePathEvent OnHide = [this](const std::string& path) { Hidden.push_back(path); };
  TFilePathEvent OnUnhide = [this](const std::string& path) { Unhidden.push_back(path); };
  // Looks the path up in Listed at the time of the call, by exact text. Listed does not follow the
  // hide and unhide calls; it holds what the test put there.
  TFilePathQuery OnIsHidden = [this](const std::string& path) {
    return std::find(Listed.begin(), Listed.end(), path) != Listed.end();
  };
  TNames Listed;
  TNames Hidden;
  TNames Unhidden;
  TTreeModel Tree;
  // Must stay below the members its initialiser uses, since members are built in the order of
  // declaration and destroyed in reverse. Files fills three of the four platform places and Gbk
  // the fourth.
  TShellTree Shell{Tree, {Files, Files, Files, Gbk}, {OnHide, OnUnhide, OnIsHidden}};
};

TEST_F(ShellTreeTest, EachDriveBecomesANodeOfItsRootWithoutCheckBox) {
  Files.ExtraDriveBits = 0xFC000000; // not drives
  CreateDrives();
  EXPECT_EQ(Names(nullptr, Tree), (TNames{"A:\\", "C:\\", "D:\\", "E:\\"}));
  struct TCase {
    char Letter;
    bool Button;
  };
  // The double reports subfolders for all four drives. A and D still get no button, because they
  // are never asked and so their attributes stay zero.
  for (const TCase& c :
       {TCase{'A', false}, TCase{'C', true}, TCase{'D', false}, TCase{'E', true}}) {
    SCOPED_TRACE(c.Letter);
    TTreeNode* drive = Drive(c.Letter);
    Tree.InitializeNode(*drive);
    EXPECT_EQ(TShellTree::DataOf(*drive).DisplayName, std::string(1, c.Letter) + ":\\");
    EXPECT_EQ(drive->CheckType(), TCheckType::None);
    EXPECT_EQ(drive->HasChildren(), c.Button);
    EXPECT_EQ(drive->Height(), 32);
  }
  // A removable drive A and an optical drive are never asked.
  EXPECT_EQ(Files.DesktopParses, (TNames{"C:\\", "E:\\"}));
}

TEST_F(ShellTreeTest, ReadingAFolderListsEveryEntryButTheDotsFoldersFirstInFoldedOrder) {
  TTreeNode* x = OpenX();
  ASSERT_NE(x, nullptr);

  // The folders come first, even Gone, whose own read would fail. "_x.txt" is last because letters
  // fold to upper case and the underscore (0x5F) lies above them. Hidden and system entries are
  // listed too.
  EXPECT_EQ(Names(x, Tree), (TNames{"bare", "Empty", "Gone", "sub", "A.txt", "b.txt", "c", "c.txt",
                                    "s.sys", "y.txt", "_x.txt"}));
  EXPECT_EQ(TShellTree::DataOf(*x->Child(0)).Path, "C:\\x\\bare");
  EXPECT_EQ(x->Child(0)->Height(), 20);
  // One search, one binding, one parse per entry against the folder; nothing else yet.
  EXPECT_EQ(Files.Searches, (TNames{"C:\\x\\*.*"}));
  EXPECT_EQ(Files.FolderBinds, (TNames{"C:\\x"}));
  // Four folders and seven files. The entries "." and ".." are not even parsed.
  EXPECT_EQ(Files.FolderParses.size(), 11u);
  EXPECT_TRUE(Files.DesktopParses.empty());
  EXPECT_TRUE(Files.IconLookups.empty());
  EXPECT_EQ(Files.Cursor, (TNames{"hourglass", "default"}));
  // A count of the searches still open, so zero means that the read closed its handle.
  EXPECT_EQ(Files.OpenSearches, 0);
  for (unsigned i = 0; i < x->ChildCount(); ++i)
    EXPECT_FALSE(x->Child(i)->Initialized()) << i;
}

TEST_F(ShellTreeTest, AnEntryIsAskedForItsIconsAndAttributesWhenFirstShown) {
  TTreeNode* x = OpenX();
  ASSERT_NE(x, nullptr);
  int xTop = Tree.NodeTop(*x);
  std::vector<TRowLayout> rows;
  // Laying out the rows is what initialises them, and a row outside the band stays untouched, as
  // the last check of this test shows. x is in the band as well but adds no lookups, having been
  // initialised by OpenX.
  Tree.VisibleRows({0, xTop, 200, 3 * 20}, rows); // x and its first two entries
  ASSERT_EQ(rows.size(), 3u);

  // Two lookups for each entry, one for the closed icon and one for the open icon.
  EXPECT_EQ(Files.IconLookups,
            (TNames{"C:\\x\\bare", "C:\\x\\bare", "C:\\x\\Empty", "C:\\x\\Empty"}));
  EXPECT_EQ(Files.DesktopParses, (TNames{"C:\\x\\bare", "C:\\x\\Empty"}));
  TShellObjectData& bare = TShellTree::DataOf(*x->Child(0));
  EXPECT_EQ(bare.DisplayName, "bare");
  EXPECT_EQ(bare.ClosedIconIndex, Files.ClosedIconOf("C:\\x\\bare"));
  EXPECT_EQ(bare.OpenIconIndex, Files.ClosedIconOf("C:\\x\\bare") + 1);
  EXPECT_FALSE(x->Child(2)->Initialized());
}

TEST_F(ShellTreeTest, AFolderHasAButtonForSubfoldersOrAnyFileAndLosesItWhenEmpty) {
  TTreeNode* x = OpenX();
  ASSERT_NE(x, nullptr);
  struct TCase {
    const char* Name;
    bool Button;
  };
  // sub has a button because of its hidden system file, bare has nothing to find, and c.txt is no
  // folder. Empty gets its button from the reported subfolder bit alone, and that turns out to be
  // wrong once it is read.
  const TCase cases[] = {{"sub", true}, {"bare", false}, {"c.txt", false}, {"Empty", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTreeNode* node = Child(*x, c.Name);
    ASSERT_NE(node, nullptr);
    Tree.InitializeNode(*node);
    EXPECT_EQ(node->HasChildren(), c.Button);
  }

  Files.Cursor.clear();
  TTreeNode* empty = Child(*x, "Empty");
  // Expanding reads the folder; when that yields no entry, the call returns false and the button
  // goes. The search itself succeeded, so the cursor did change and was set back.
  EXPECT_FALSE(Tree.Expand(*empty)); // only "." and ".."
  EXPECT_FALSE(empty->HasChildren());
  EXPECT_EQ(Files.Cursor, (TNames{"hourglass", "default"}));

  Files.Cursor.clear();
  TTreeNode* gone = Child(*x, "Gone"); // its search fails
  EXPECT_FALSE(Tree.Expand(*gone));
  EXPECT_FALSE(gone->HasChildren());
  EXPECT_TRUE(Files.Cursor.empty()) << "the cursor changed for a failed search";
  EXPECT_EQ(Files.OpenSearches, 0);
}

TEST_F(ShellTreeTest, AListedPathStartsCheckedWithoutAHideCallAndEachChangeCallsOnce) {
  // Has to be filled before the node is initialised, because that is when the path is looked up.
  Listed = {"C:\\x\\y.txt"};
  TTreeNode* x = OpenX();
  ASSERT_NE(x, nullptr);
  TTreeNode* y = Child(*x, "y.txt");
  TTreeNode* sub = Child(*x, "sub");
  Tree.InitializeNode(*y);
  Tree.InitializeNode(*sub);
  EXPECT_EQ(y->CheckType(), TCheckType::CheckBox);
  EXPECT_EQ(y->CheckState(), TCheckState::Checked);
  EXPECT_EQ(sub->CheckState(), TCheckState::Unchecked);
  // Setting the first check state must not count as a change, or opening a folder would hide its
  // listed files again.
  EXPECT_TRUE(Hidden.empty());

  Tree.ToggleCheckByUser(*y);
  EXPECT_EQ(Unhidden, (TNames{"C:\\x\\y.txt"}));
  Tree.ToggleCheckByUser(*y);
  EXPECT_EQ(Hidden, (TNames{"C:\\x\\y.txt"}));

  ASSERT_TRUE(Tree.Expand(*sub));
  Tree.ToggleCheckByUser(*sub); // the folder alone
  EXPECT_EQ(Hidden, (TNames{"C:\\x\\y.txt", "C:\\x\\sub"}));
  Tree.InitializeNode(*sub->Child(0));
  // The check of a folder is not passed down: the child's state comes from looking up its own
  // path, which Listed does not hold.
  EXPECT_EQ(sub->Child(0)->CheckState(), TCheckState::Unchecked);
  EXPECT_EQ(Unhidden, (TNames{"C:\\x\\y.txt"}));
}

// Uses a tree of its own, because the fixture's Shell already has callbacks. The check boxes must
// still work, so each empty callback has to be tested before it is called.
TEST_F(ShellTreeTest, WithoutCallbacksThePickerIsAPlainBrowser) {
  TFilePathEvent none;
  TFilePathQuery noQuery;
  TTreeModel tree;
  TShellTree shell{tree, {Files, Files, Files, Gbk}, {none, none, noQuery}};
  shell.CreateDriveNodes();
  TTreeNode* c = tree.Child(nullptr, 1);
  ASSERT_TRUE(tree.Expand(*c));
  TTreeNode* x = c->Child(0);
  tree.InitializeNode(*x);
  EXPECT_EQ(x->CheckState(), TCheckState::Unchecked);
  EXPECT_TRUE(tree.ToggleCheckByUser(*x));
  EXPECT_EQ(x->CheckState(), TCheckState::Checked);
}

TEST_F(ShellTreeTest, HeaderClicksSortDrivesByTheFolderBitFirstAndFlipEveryReadFolder) {
  TTreeNode* x = OpenX();
  ASSERT_NE(x, nullptr);
  // Fetches the attributes the sort depends on; C got its own when OpenX expanded it. C and E then
  // have the folder bit, while A and D are never asked and stay at zero.
  for (char letter : {'A', 'D', 'E'})
    Tree.InitializeNode(*Drive(letter));

  Shell.HeaderClick(0, false); // only the left button counts
  // Still the order of creation, although C and E now have the folder bit: initialising a node
  // does not sort the list again.
  EXPECT_EQ(Names(nullptr, Tree), (TNames{"A:\\", "C:\\", "D:\\", "E:\\"}));
  Shell.HeaderClick(0, true);
  EXPECT_EQ(Names(nullptr, Tree), (TNames{"C:\\", "E:\\", "A:\\", "D:\\"}));
  Shell.HeaderClick(0, true);
  // Descending reverses the whole order, the folder rule included, so drives without the folder
  // bit now come first. The same holds for the children of x, which were read before the clicks.
  EXPECT_EQ(Names(nullptr, Tree), (TNames{"D:\\", "A:\\", "E:\\", "C:\\"}));
  EXPECT_EQ(Names(x, Tree), (TNames{"_x.txt", "y.txt", "s.sys", "c.txt", "c", "b.txt", "A.txt",
                                    "sub", "Gone", "Empty", "bare"}));
  EXPECT_EQ(Tree.Header.SortDirection, TSortDirection::Descending);

  TTreeNode* sub = Child(*x, "sub");
  Tree.InitializeNode(*sub);
  // Added after sub was initialised but before it is expanded, so the read finds them. In
  // descending order the files come before the folder z, and "h.sys" before "a.txt".
  Files.Add("C:\\x\\sub\\", "a.txt", fake::Archive, fake::ShellFile);
  Files.Add("C:\\x\\sub\\", "z", fake::Folder, fake::ShellFolder);
  ASSERT_TRUE(Tree.Expand(*sub)); // read after the direction became descending
  EXPECT_EQ(Names(sub, Tree), (TNames{"h.sys", "a.txt", "z"}));
}

TEST_F(ShellTreeTest, ADriveNodeKeepsItsOwnDriveWhenSortedBeforeItIsFirstShown) {
  CreateDrives();
  Shell.HeaderClick(0, true);
  Shell.HeaderClick(0, true); // descending, every drive node still uninitialised
  // No drive has its attributes yet, so the paths alone decide.
  EXPECT_EQ(Names(nullptr, Tree), (TNames{"E:\\", "D:\\", "C:\\", "A:\\"}));
  TNames shown;
  for (unsigned i = 0; i < Tree.RootNodeCount(); ++i) {
    // The node has to use the path stored in it. Taking the drive from its present position would
    // show the first node, which is E, as "A:\".
    Tree.InitializeNode(*Tree.Child(nullptr, i));
    shown.push_back(TShellTree::DataOf(*Tree.Child(nullptr, i)).DisplayName);
  }
  EXPECT_EQ(shown, (TNames{"E:\\", "D:\\", "C:\\", "A:\\"}));
}

TEST_F(ShellTreeTest, AFolderEndingInASecondByte5CGetsABackslashBeforeEachEntry) {
  const std::string folder = "\x81\x5C"; // its second byte is a backslash
  Files.Add("C:\\", folder, fake::Folder, fake::ShellFolder | fake::ShellSubfolders);
  Files.Add("C:\\" + folder + "\\", "a.txt", fake::Archive, fake::ShellFile);
  CreateDrives();
  TTreeNode* c = Drive('C');
  ASSERT_TRUE(Tree.Expand(*c));
  ASSERT_EQ(c->ChildCount(), 2u);
  // Fetched by index because Child splits at the last backslash byte, which here is half of the
  // folder's name.
  TTreeNode* odd = c->Child(1); // after x: its lead byte sorts after all ASCII
  ASSERT_EQ(TShellTree::DataOf(*odd).Path, "C:\\" + folder);
  ASSERT_TRUE(Tree.Expand(*odd));
  // Had the 0x5C of the name been taken for a separator, no backslash would be added and the path
  // would end in "\x81\x5C" followed directly by "a.txt".
  EXPECT_EQ(TShellTree::DataOf(*odd->Child(0)).Path, "C:\\\x81\x5C\\a.txt");
  EXPECT_EQ(Files.FolderParses.back(), "C:\\\x81\x5C\\a.txt");
  Tree.InitializeNode(*odd);
  EXPECT_EQ(TShellTree::DataOf(*odd).DisplayName, folder);
}

TEST_F(ShellTreeTest, AFolderThatCannotBeBoundHasEachEntryParsedFromTheDesktop) {
  // Binding fails while the search still works, so the entries are listed and just the source of
  // their attributes changes: one parse from the desktop for each of the 11 entries.
  Files.UnboundFolders = {"C:\\x"};
  TTreeNode* x = OpenX();
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(Files.FolderParses.empty());
  EXPECT_EQ(Files.DesktopParses.size(), 11u);
  EXPECT_EQ(Names(x, Tree).front(), "bare"); // the attributes still put folders first
  EXPECT_EQ(TShellTree::DataOf(*Child(*x, "sub")).ShellAttributes, fake::ShellFolder);
}

TEST_F(ShellTreeTest, ImagesFollowTheExpansionAndTheOverlayPrefersTheSharedMark) {
  TTreeNode* x = OpenX();
  ASSERT_NE(x, nullptr);
  TTreeNode* sub = Child(*x, "sub");
  TTreeNode* file = Child(*x, "c.txt");
  Tree.InitializeNode(*sub);
  Tree.InitializeNode(*file);
  const int subClosed = Files.ClosedIconOf("C:\\x\\sub");
  const int fileClosed = Files.ClosedIconOf("C:\\x\\c.txt");
  EXPECT_EQ(Shell.ImageIndex(*sub, TImageKind::Normal), subClosed);
  ASSERT_TRUE(Tree.Expand(*sub));
  // A node shows its open icon because it is expanded, not because it is selected: sub gets the
  // same image for both kinds, and the selected file keeps its closed one.
  EXPECT_EQ(Shell.ImageIndex(*sub, TImageKind::Normal), subClosed + 1);
  EXPECT_EQ(Shell.ImageIndex(*sub, TImageKind::Selected), subClosed + 1);
  EXPECT_EQ(Shell.ImageIndex(*file, TImageKind::Selected), fileClosed);
  EXPECT_EQ(Shell.ImageIndex(*file, TImageKind::State), -1);

  struct TCase {
    std::uint32_t Attributes;
    int Overlay;
  };
  for (const TCase& c : {TCase{SfgaoShare | SfgaoLink, 0}, TCase{SfgaoLink, 1}, TCase{0, -1}}) {
    // Written straight into the node's data, with no new initialisation, so the overlay has to be
    // worked out from the attributes at each call.
    TShellTree::DataOf(*file).ShellAttributes = c.Attributes;
    EXPECT_EQ(Shell.ImageIndex(*file, TImageKind::Overlay), c.Overlay) << c.Attributes;
  }
  EXPECT_EQ(Shell.NodeWidthText(*file), "c.txt");
  EXPECT_EQ(Shell.NodeWidthText(*Drive('C')), "C:\\");
}

// C:\k holds names that the code page spells (plain and Chinese) and names it cannot: a
// Korean file and folder with short names, a Korean file and folder without (a volume
// with short names switched off), and "?" substitutes that a search gave without saying.
class ExactEntriesTest : public ShellTreeTest {
protected:
  ExactEntriesTest() {
    const std::string k = "C:\\k\\";
    Files.Add("C:\\", "k", fake::Folder, fake::ShellFolder | fake::ShellSubfolders);
    Files.Add(k, "a.txt", fake::Archive, fake::ShellFile);
    Files.Add(k, Chinese, fake::Archive, fake::ShellFile);
    Files.AddUnspelled(k, L"\uD55C.txt", "?.txt", "_~~~~EH2.TXT", fake::Archive, fake::ShellFile);
    Files.AddUnspelled(k, L"\uD55C\uAD6D", "??", "_~~~~AB1", fake::Folder,
                       fake::ShellFolder | fake::ShellSubfolders);
    // Stored under the short path, the one by which the tree is expected to read the Korean
    // folder.
    Files.Add("C:\\k\\_~~~~AB1\\", "inner.txt", fake::Archive, fake::ShellFile);
    Files.AddUnspelled(k, L"\uAC00.txt", "?.txt", "", fake::Archive, fake::ShellFile);
    Files.AddUnspelled(k, L"\uAC00", "?", "", fake::Folder, fake::ShellFolder);
    // Both names with substitutes, from a search that cannot tell.
    Files.AddFound(k, {"?b.txt", fake::Archive, true, "?B~1.TXT", L""}, "", fake::ShellFile);
  }

  TTreeNode* OpenK() {
    CreateDrives();
    TTreeNode* c = Drive('C');
    EXPECT_TRUE(Tree.Expand(*c));
    TTreeNode* k = Child(*c, "k");
    EXPECT_TRUE(k && Tree.Expand(*k));
    return k;
  }

  // Every path the platform was handed, the searches without their "*.*".
  TNames PathsAsked() const {
    TNames paths;
    for (const std::string& pattern : Files.Searches)
      paths.push_back(pattern.substr(0, pattern.size() - 3));
    for (const TNames* more : {&Files.DesktopParses, &Files.FolderParses, &Files.IconLookups})
      paths.insert(paths.end(), more->begin(), more->end());
    return paths;
  }

  const std::string Chinese = "\xD6\xD0\xCE\xC4.txt"; // 中文.txt in code page 936
};

TEST_F(ExactEntriesTest, AnEntryIsNamedByItsExactNameOrItsShortNameAndShowsItsOwnName) {
  TTreeNode* k = OpenK();
  ASSERT_NE(k, nullptr);
  // Folders first; the order is that of the paths.
  EXPECT_EQ(Names(k, Tree),
            (TNames{"?", "_~~~~AB1", "?.txt", "?b.txt", "a.txt", "_~~~~EH2.TXT", Chinese}));
  struct TCase {
    unsigned Index;
    const char* Path;
    std::wstring TrueName;
    bool Named;
  };
  // Each index is a position in the list just checked, where "?" (0x3F) sorts before the letters
  // and "_" (0x5F) after them. TrueName is filled when the path does not spell the entry's own
  // name. Row 3 is the exception: its search supplied no true name, so it stays empty although the
  // path does not name the entry.
  const TCase cases[] = {
      {0, "C:\\k\\?", L"\uAC00", false},
      {1, "C:\\k\\_~~~~AB1", L"\uD55C\uAD6D", true},
      {2, "C:\\k\\?.txt", L"\uAC00.txt", false},
      {3, "C:\\k\\?b.txt", L"", false},
      {4, "C:\\k\\a.txt", L"", true},
      {5, "C:\\k\\_~~~~EH2.TXT", L"\uD55C.txt", true},
      {6, "C:\\k\\\xD6\xD0\xCE\xC4.txt", L"", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    TShellObjectData& data = TShellTree::DataOf(*k->Child(c.Index));
    EXPECT_EQ(data.Path, c.Path);
    EXPECT_EQ(data.TrueName, c.TrueName);
    EXPECT_EQ(data.PathNamesEntry, c.Named);
  }

  // The entries that a path names. The callbacks get that path, short name included, and never the
  // true name; toggling entry 5 a second time unhides it by the same short path.
  for (unsigned i : {1u, 4u, 5u, 6u})
    Tree.ToggleCheckByUser(*k->Child(i));
  Tree.ToggleCheckByUser(*k->Child(5));
  EXPECT_EQ(Hidden, (TNames{"C:\\k\\_~~~~AB1", "C:\\k\\a.txt", "C:\\k\\_~~~~EH2.TXT",
                            "C:\\k\\" + Chinese}));
  EXPECT_EQ(Unhidden, (TNames{"C:\\k\\_~~~~EH2.TXT"}));

  // A folder named by its short name is read under its short path.
  TTreeNode* korean = k->Child(1);
  Tree.InitializeNode(*korean);
  EXPECT_TRUE(korean->HasChildren());
  EXPECT_EQ(TShellTree::DataOf(*korean).ShellAttributes & SfgaoFolder, SfgaoFolder);
  ASSERT_TRUE(Tree.Expand(*korean));
  EXPECT_EQ(TShellTree::DataOf(*korean->Child(0)).Path, "C:\\k\\_~~~~AB1\\inner.txt");
  EXPECT_EQ(Files.Searches.back(), "C:\\k\\_~~~~AB1\\*.*");
}

TEST_F(ExactEntriesTest, AnEntryThatNoPathNamesHidesNothingAndNoWildcardReachesThePlatform) {
  // A "?" path in the list could stand for several entries, so a match must not show any of them
  // as checked.
  Listed = {"C:\\k\\?.txt", "C:\\k\\?b.txt", "C:\\k\\?"}; // as an older list may hold them
  TTreeNode* k = OpenK();
  ASSERT_NE(k, nullptr);
  for (unsigned i : {0u, 2u, 3u}) {
    TTreeNode* node = k->Child(i);
    SCOPED_TRACE(TShellTree::DataOf(*node).Path);
    Tree.InitializeNode(*node);
    EXPECT_EQ(node->CheckType(), TCheckType::CheckBox);
    EXPECT_EQ(node->CheckState(), TCheckState::Unchecked);
    // The call returns true and yet the state ends up unchecked, so its result does not tell
    // whether the check changed.
    EXPECT_TRUE(Tree.ToggleCheckByUser(*node));
    EXPECT_EQ(node->CheckState(), TCheckState::Unchecked);
    EXPECT_FALSE(node->HasChildren());
    EXPECT_EQ(Shell.ImageIndex(*node, TImageKind::Normal), -1);
  }
  // The message is evaluated only when the check fails, and then the list has a first element to
  // show.
  EXPECT_TRUE(Hidden.empty()) << Hidden.front();
  EXPECT_TRUE(Unhidden.empty()) << Unhidden.front();
  // Reading this folder would mean a search under "C:\k\?\", where the question mark is a
  // wildcard.
  EXPECT_FALSE(Tree.Expand(*k->Child(0)));
  // Initialises the remaining entries too, so that the lookups for the whole folder are in the
  // records before they are checked.
  for (unsigned i = 0; i < k->ChildCount(); ++i)
    Tree.InitializeNode(*k->Child(i));
  TNames asked = PathsAsked();
  // Without this the loop below would also pass on an empty list.
  EXPECT_GT(asked.size(), 10u);
  for (const std::string& path : asked)
    EXPECT_EQ(path.find_first_of("?*"), std::string::npos) << path;
}

} // namespace
