// The toolkit's list box under code page 936: it shows each entry converted from the
// code page, and gives the program back the very bytes it added, also where the code
// page cannot decode them.

#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/Text.h"

namespace {

using TEntries = std::vector<std::string>;

class TTestForm : public TForm {
public:
  TTestForm()
      : TForm(nullptr, "List box test", TBorderStyle::ToolWindow, TPosition::Designed, 100, 100,
              400, 240) {}
};

class ListBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(::GetACP(), 936u) << "these tests need the system code page 936";
    Application.Initialize();
    Form = std::make_unique<TTestForm>();
    Form->Show();
    ASSERT_TRUE(kvtest::PumpUntil([&] { return ::GetForegroundWindow() == Form->Handle(); }))
        << "the test form never became the foreground window";
    List = std::make_unique<TListBox>(*Form, 0, 0, 400, 240, 16);
  }
  // What the window itself shows for the entry.
  std::wstring Shown(int index) const {
    LRESULT length = ::SendMessageW(List->Handle(), LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR)
      return L"<no entry>";
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(List->Handle(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
  }
  TEntries Entries() const {
    TEntries entries;
    for (int i = 0; i < List->Count(); ++i)
      entries.push_back(List->Item(i));
    return entries;
  }
  std::unique_ptr<TTestForm> Form;
  std::unique_ptr<TListBox> List;
};

struct TStoredPath {
  std::string Bytes;
  const char* Shown; // UTF-8; null where 936 does not decode every byte
};

const TStoredPath StoredPaths[] = {
    {"C:\\\xD6\xD0\xCE\xC4\\\xCE\xC4\xBC\xFE.txt", "C:\\中文\\文件.txt"},
    {"C:\\a\x81", nullptr},        // a lead byte without its second byte
    {"C:\\\x81\x30.txt", nullptr}, // a pair 936 does not define
    {"C:\\\x80", "C:\\€"},
    {"C:\\\xFF.txt", nullptr},
    {"D:\\\xB2\xE2\xCA\xD4\x9C\x5C\\\x81\x30\xFF\x80 a\x81", nullptr}, // 测试淺 and the rest
};

TEST_F(ListBoxTest, ShowsEachEntryAndGivesBackItsBytesThroughSelectionAndRemoval) {
  TEntries added;
  for (const TStoredPath& path : StoredPaths) {
    List->Add(path.Bytes);
    added.push_back(path.Bytes);
  }
  ASSERT_EQ(::SendMessageW(List->Handle(), LB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(Entries(), added);
  std::vector<std::wstring> shown;
  for (int i = 0; i < 6; ++i) {
    shown.push_back(Shown(i));
    if (StoredPaths[i].Shown) {
      EXPECT_EQ(kvtest::Utf8(shown.back()), StoredPaths[i].Shown) << "entry " << i;
    }
    EXPECT_EQ(List->FindExact(added[i]), i) << "entry " << i << " finds itself";
  }
  EXPECT_EQ(Shown(1).substr(0, 4), L"C:\\a");

  // A user's selection reads back the bytes of the entry under the pointer.
  RECT row;
  ::SendMessageW(List->Handle(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  ASSERT_TRUE(kvtest::Click(List->Handle(), row.left + 20, (row.top + row.bottom) / 2))
      << "the pointer never settled on the list";
  ASSERT_TRUE(kvtest::PumpUntil([&] { return List->ItemIndex() == 2; }))
      << "selected: " << List->ItemIndex();
  EXPECT_EQ(List->Item(List->ItemIndex()), "C:\\\x81\x30.txt");
  List->SetItemIndex(5);
  EXPECT_EQ(List->Item(List->ItemIndex()), added[5]);

  List->Delete(1);
  added.erase(added.begin() + 1);
  shown.erase(shown.begin() + 1);
  EXPECT_EQ(Entries(), added);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Shown(i), shown[static_cast<size_t>(i)]) << "entry " << i << " after the removal";

  List->Clear();
  EXPECT_EQ(List->Count(), 0);
  EXPECT_EQ(::SendMessageW(List->Handle(), LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, SearchNeverTakesUndecodedBytesForTheTextShownForThem) {
  for (const TStoredPath& path : StoredPaths)
    List->Add(path.Bytes);
  struct TCase {
    std::string Query;
    int Expected;
  };
  const TCase cases[] = {
      {"c:\\A\x81", 1},  {"C:\\a\x82", -1},        {"C:\\a?", -1},
      {"C:\\?.txt", -1}, {"C:\\\x81\x31.txt", -1}, {"c:\\\xFF.TXT", 4},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(List->FindExact(c.Query), c.Expected)
        << "query " << ::testing::PrintToString(c.Query);
}

// The program's original list box was one of 8-bit text: its search is the model for
// every text that the code page decodes.
TEST_F(ListBoxTest, SearchFindsWhatTheSystemListBoxFindsForText) {
  const TEntries listed = {
      "C:\\Files\\Report.TXT",
      "C:\\\xA3\xC1", // fullwidth capital A
      "C:\\\xA6\xA1", // Greek capital alpha
      "C:\\\xA7\xA1", // Cyrillic capital a
      "C:\\\xA2\xF1", // Roman numeral one
      "C:\\\xD6\xD0\xCE\xC4",  "C:\\A",
  };
  struct TCase {
    std::string Query;
    int Expected; // -2: whatever the system's list box answers
  };
  const TCase cases[] = {
      {"c:\\files\\report.txt", 0}, {"C:\\\xA3\xE1", 1}, // fullwidth small a
      {"C:\\\xA6\xC1", 2},                               // Greek small alpha
      {"C:\\\xA7\xD1", 3},                               // Cyrillic small a
      {"C:\\\xA2\xA1", -2},                              // small Roman numeral one
      {"C:\\\xD6\xD0\xCE\xC4", 5},  {"C:\\\xD6\xD0", -1}, {"C:\\Files\\Report.TXT ", -1},
      {"C:\\Files\\Report", -1},    {"c:\\a", 6},         {"C:\\\xA3\xC1\xA3\xC1", -1},
  };
  for (const std::string& entry : listed)
    List->Add(entry);
  HWND system = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 100, 100, Form->Handle(),
                                  nullptr, nullptr, nullptr);
  ASSERT_NE(system, nullptr);
  for (const std::string& entry : listed)
    ::SendMessageA(system, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));

  for (const TCase& c : cases) {
    auto found =
        static_cast<int>(::SendMessageA(system, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(c.Query.c_str())));
    std::string query = kvtest::Utf8(SystemToWide(c.Query));
    if (c.Expected != -2) {
      EXPECT_EQ(found, c.Expected) << "the system list box for " << query;
    }
    EXPECT_EQ(List->FindExact(c.Query), found) << "query " << query;
  }
  ::DestroyWindow(system);
}

} // namespace
