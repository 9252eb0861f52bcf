/*
 * Feeds key events to a THotKeyBox and checks the text, tag, callbacks and remembered modifier
 * that result. The box installs its handlers on a TFakeEdit; the fixture's Send passes events to
 * them and checks what they do to the key, while the box's callbacks fill the fixture's records. A
 * capture is a modifier down, then a letter or digit: Alt and X make the text "Alt + X" and report
 * 18 and 88. Two tables cover key sequences and the static text function; the single tests cover
 * unset or failing callbacks and the in-use report.
 */
#include "hotkeys/uHotKeyBox.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

// An edit field that keeps what the box sets and hands key events to its handlers.
class TFakeEdit : public IHotKeyEdit {
public:
  std::string GetText() const override { return FText; }
  void SetText(const std::string& text) override { FText = text; }
  std::int32_t GetTag() const override { return FTag; }
  void SetTag(std::int32_t tag) override { FTag = tag; }
  bool GetVisible() const override { return FVisible; }
  // The fake raises no events itself. Tests call the stored handlers directly, so a box must be
  // built on the edit before the first event.
  void SetKeyHandlers(TKeyEvent onKeyDown, TKeyPressEvent onKeyPress, TKeyEvent onKeyUp) override {
    FOnKeyDown = std::move(onKeyDown);
    FOnKeyPress = std::move(onKeyPress);
    FOnKeyUp = std::move(onKeyUp);
  }

  std::string FText;
  std::int32_t FTag = 0;
  // Shown by default, so ReportHotKeyInUse gives its message unless a test hides the edit first.
  bool FVisible = true;
  TKeyEvent FOnKeyDown;
  TKeyPressEvent FOnKeyPress;
  TKeyEvent FOnKeyUp;
};

struct TEvent {
  enum TKind { Down, Up, Press } kind;
  // A key code for Down and Up, a character for Press, which is why sequences pair Down('X') with
  // Press('x').
  int code;
};
TEvent Down(int code) {
  return {TEvent::Down, code};
}
TEvent Up(int code) {
  return {TEvent::Up, code};
}
TEvent Press(char c) {
  return {TEvent::Press, c};
}

struct TReport {
  std::string text;
  std::uint16_t modifier;
  std::uint16_t key;
  bool operator==(const TReport&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TReport& r) {
  return out << "{\"" << r.text << "\", " << r.modifier << ", " << r.key << "}";
}

// Windows virtual-key codes. A letter or digit key has the code of its upper-case ASCII character,
// so Down('X') sends 88.
constexpr int Alt = 18, Ctrl = 17, Shift = 16, Backspace = 8, Delete = 46, F1 = 112, Space = 32;

// A box on a fresh edit that records what its callbacks receive.
class HotKeyBoxFixture {
public:
  HotKeyBoxFixture() {
    // Set after the box is built, so a case that expects these values shows that the key events
    // left the edit alone, whatever the constructor did to it.
    Edit.FText = InitialText;
    Edit.FTag = InitialTag;
    Box.FOnAssigned = [this](const std::string& text, std::uint16_t modifier, std::uint16_t key) {
      Reports.push_back({text, modifier, key});
    };
    Box.FOnCleared = [this] { ++Cleared; };
  }

  // Sends the events through the handlers the box installed on the edit.
  void Send(const std::vector<TEvent>& events) {
    for (const TEvent& e : events) {
      switch (e.kind) {
      case TEvent::Down: {
        // The handler takes the key by reference, and zero tells the edit not to handle it.
        // Key-down must zero it even for keys the box ignores; key-up must not. The failure text
        // uses e.code because key has been overwritten by then.
        std::uint16_t key = static_cast<std::uint16_t>(e.code);
        Edit.FOnKeyDown(key);
        EXPECT_EQ(key, 0) << "after key-down " << e.code;
        break;
      }
      case TEvent::Up: {
        std::uint16_t key = static_cast<std::uint16_t>(e.code);
        Edit.FOnKeyUp(key);
        EXPECT_EQ(key, e.code) << "key-up leaves the key as it is";
        break;
      }
      case TEvent::Press: {
        char c = static_cast<char>(e.code);
        Edit.FOnKeyPress(c);
        EXPECT_EQ(c, '\0') << "after key-press '" << static_cast<char>(e.code) << "'";
        break;
      }
      }
    }
  }

  // A text that no sequence in the table produces, with a tag that is no key code, so "left alone"
  // cannot be confused with "set to the same value".
  static constexpr const char* InitialText = "Shift + 7";
  static constexpr std::int32_t InitialTag = -1;

  TFakeEdit Edit;
  std::vector<std::string> Messages;
  // Declared after Edit and Messages because members are built in order and the box needs both. It
  // is also destroyed before them, so its reference to the edit stays valid for its whole life.
  THotKeyBox Box{Edit, [this](const std::string& text) { Messages.push_back(text); }};
  std::vector<TReport> Reports;
  int Cleared = 0;
};

struct TSequenceCase {
  const char* name;
  std::vector<TEvent> events;
  std::string text;
  std::vector<TReport> reports;
  int cleared;
  // In these cases a modifier that is taken up leaves its code here, and so does a lone F1, Space
  // or number pad key. A letter, digit, Backspace or Delete does not.
  std::int32_t tag;
  // Empty means that a letter coming next is not captured. The edit's text may still show the
  // modifier: ModifierAlone ends with "Alt + " in the edit and nothing remembered.
  std::string modifierRemembered;
};

class HotKeyBoxSequenceTest : public ::testing::TestWithParam<TSequenceCase> {};

TEST_P(HotKeyBoxSequenceTest, EndsInTheExpectedState) {
  const TSequenceCase& c = GetParam();
  HotKeyBoxFixture f;
  f.Send(c.events);
  EXPECT_EQ(f.Edit.FText, c.text) << "edit text";
  EXPECT_EQ(f.Reports, c.reports) << "assigned reports";
  EXPECT_EQ(f.Cleared, c.cleared) << "cleared calls";
  EXPECT_EQ(f.Edit.FTag, c.tag) << "edit tag";
  EXPECT_EQ(f.Box.ModifierTextRemembered(), c.modifierRemembered) << "remembered modifier";
  // Key events alone bring up no message; that is left to ReportHotKeyInUse.
  EXPECT_TRUE(f.Messages.empty());
}

const std::int32_t Untouched = HotKeyBoxFixture::InitialTag;
const std::string Unchanged = HotKeyBoxFixture::InitialText;

// The remembered modifier decides what a key does. While one is held, a second modifier or F1
// changes nothing, and a letter or digit is reported on each key-down, repeats included. Releasing
// Shift forgets a remembered Ctrl as well, so the X after it is not captured although the text
// still reads "Ctrl + "; releasing F1 forgets nothing. Backspace and Delete blank the text, call
// the cleared callback once and forget the modifier. Number pad digits have codes of their own, 96
// to 105, and do not count as digits.
INSTANTIATE_TEST_SUITE_P(
    KeySequences, HotKeyBoxSequenceTest,
    ::testing::Values(
        TSequenceCase{"SecondModifierIgnored",
                      {Down(Ctrl), Down(Alt), Down('X'), Press('x')},
                      "Ctrl + X",
                      {{"Ctrl + X", 17, 88}},
                      0,
                      Ctrl,
                      "Ctrl + "},
        TSequenceCase{"TwoKeysUnderOneModifier",
                      {Down(Alt), Down('X'), Up('X'), Down('Y')},
                      "Alt + Y",
                      {{"Alt + X", 18, 88}, {"Alt + Y", 18, 89}},
                      0,
                      Alt,
                      "Alt + "},
        TSequenceCase{"RepeatedKeyReportedEachTime",
                      {Down(Alt), Down('X'), Down('X'), Down('X')},
                      "Alt + X",
                      {{"Alt + X", 18, 88}, {"Alt + X", 18, 88}, {"Alt + X", 18, 88}},
                      0,
                      Alt,
                      "Alt + "},
        TSequenceCase{"ModifierAlone", {Down(Alt), Up(Alt)}, "Alt + ", {}, 0, Alt, ""},
        TSequenceCase{
            "LetterAlone", {Down('X'), Press('x'), Up('X')}, Unchanged, {}, 0, Untouched, ""},
        TSequenceCase{"DigitAlone", {Down('5')}, Unchanged, {}, 0, Untouched, ""},
        TSequenceCase{"FunctionKeyAlone", {Down(F1), Up(F1)}, "", {}, 0, F1, ""},
        TSequenceCase{"SpaceAlone", {Down(Space), Press(' ')}, "", {}, 0, Space, ""},
        TSequenceCase{"FunctionKeyThenModifier",
                      {Down(F1), Down(Shift), Down('A')},
                      "Shift + A",
                      {{"Shift + A", 16, 65}},
                      0,
                      Shift,
                      "Shift + "},
        TSequenceCase{"OtherKeyUnderModifierIgnored",
                      {Down(Ctrl), Down(F1), Down('Z')},
                      "Ctrl + Z",
                      {{"Ctrl + Z", 17, 90}},
                      0,
                      Ctrl,
                      "Ctrl + "},
        TSequenceCase{"ShiftTappedUnderCtrlForgetsCtrl",
                      {Down(Ctrl), Down(Shift), Up(Shift), Down('X')},
                      "Ctrl + ",
                      {},
                      0,
                      Ctrl,
                      ""},
        TSequenceCase{"ReleaseOfOtherKeyKeepsModifier",
                      {Down(Alt), Up(F1), Down('Q')},
                      "Alt + Q",
                      {{"Alt + Q", 18, 81}},
                      0,
                      Alt,
                      "Alt + "},
        TSequenceCase{"CaptureEndsWithTheModifier",
                      {Down(Alt), Down('X'), Up(Alt), Down('Y')},
                      "Alt + X",
                      {{"Alt + X", 18, 88}},
                      0,
                      Alt,
                      ""},
        TSequenceCase{"BackspaceWithoutModifier", {Down(Backspace)}, "", {}, 1, Untouched, ""},
        TSequenceCase{"DeleteWithoutModifier", {Down(Delete)}, "", {}, 1, Untouched, ""},
        TSequenceCase{
            "BackspaceUnderModifier", {Down(Alt), Down(Backspace), Down('X')}, "", {}, 1, Alt, ""},
        TSequenceCase{
            "DeleteUnderModifier", {Down(Shift), Down(Delete), Down('X')}, "", {}, 1, Shift, ""},
        TSequenceCase{"DeleteAfterCapture",
                      {Down(Alt), Down('X'), Down(Delete)},
                      "",
                      {{"Alt + X", 18, 88}},
                      1,
                      Alt,
                      ""},
        TSequenceCase{"DigitZero",
                      {Down(Alt), Down('0')},
                      "Alt + 0",
                      {{"Alt + 0", 18, 48}},
                      0,
                      Alt,
                      "Alt + "},
        TSequenceCase{"DigitNine",
                      {Down(Alt), Down('9')},
                      "Alt + 9",
                      {{"Alt + 9", 18, 57}},
                      0,
                      Alt,
                      "Alt + "},
        TSequenceCase{"NumberPadNeverCaptured",
                      {Down(Ctrl), Down(96), Down(105), Down(100)},
                      "Ctrl + ",
                      {},
                      0,
                      Ctrl,
                      "Ctrl + "},
        TSequenceCase{"NumberPadAloneBlanks", {Down(96)}, "", {}, 0, 96, ""}),
    [](const ::testing::TestParamInfo<TSequenceCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here and wants each name once, so
      // the case names are written without blanks.
      return std::string(info.param.name);
    });

TEST(HotKeyBoxTest, UnsetCallbacksAreSkipped) {
  TFakeEdit edit;
  THotKeyBox box(edit, nullptr);
  // The handlers zero the key, so it must be set again before every call.
  std::uint16_t key = Alt;
  edit.FOnKeyDown(key);
  key = 'X';
  edit.FOnKeyDown(key);
  EXPECT_EQ(edit.FText, "Alt + X");
  key = Backspace;
  edit.FOnKeyDown(key);
  EXPECT_EQ(edit.FText, "");
  // Backspace has already forgotten the first Alt. Without this second one the memory would be
  // empty anyway and the last check would prove nothing.
  key = Alt;
  edit.FOnKeyDown(key);
  box.ReportHotKeyInUse();
  EXPECT_EQ(box.ModifierTextRemembered(), "") << "forgotten even with no message to show";
}

TEST(HotKeyBoxTest, FailingCallbackPassesOutOfKeyDown) {
  HotKeyBoxFixture f;
  f.Box.FOnAssigned = [](const std::string&, std::uint16_t, std::uint16_t) {
    throw std::runtime_error("Unable to write to C:\\System.ini");
  };
  // A modifier alone makes no report, so the throwing callback is not reached yet. The X is then
  // sent by hand, because the exception would leave Send before its check of the key.
  f.Send({Down(Alt)});
  std::uint16_t key = 'X';
  EXPECT_THROW(f.Edit.FOnKeyDown(key), std::runtime_error);
  EXPECT_EQ(key, 0) << "the edit must not handle the key even then";
  // The text is in place although the callback threw, so a failed save does not take back what the
  // edit shows.
  EXPECT_EQ(f.Edit.FText, "Alt + X");
}

TEST(HotKeyBoxTest, InUseReportWithHiddenEditChangesNothing) {
  HotKeyBoxFixture f;
  f.Edit.FVisible = false;
  f.Send({Down(Alt)});
  f.Box.ReportHotKeyInUse();
  EXPECT_TRUE(f.Messages.empty());
  // With the edit hidden the modifier survives the report, so the X that follows is still captured
  // as 18 and 88.
  EXPECT_EQ(f.Box.ModifierTextRemembered(), "Alt + ");
  f.Send({Down('X')});
  EXPECT_EQ(f.Reports, (std::vector<TReport>{{"Alt + X", 18, 88}}));
}

TEST(HotKeyBoxTest, InUseReportWithShownEditTellsAndForgetsTheModifier) {
  HotKeyBoxFixture f;
  f.Send({Down(Alt)});
  f.Box.ReportHotKeyInUse();
  // The message says that the current hot key is already in use.
  EXPECT_EQ(f.Messages, std::vector<std::string>{"当前快捷键已使用！"});
  EXPECT_EQ(f.Box.ModifierTextRemembered(), "");
  EXPECT_EQ(f.Edit.FText, "Alt + ") << "the edit keeps its text";
  f.Send({Down('X')});
  EXPECT_TRUE(f.Reports.empty()) << "a key after the report is no capture";
}

struct TTextCase {
  int modifier;
  int key;
  const char* expected;
};

class HotKeyTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(HotKeyTextTest, NeedsBothParts) {
  const TTextCase& c = GetParam();
  std::string got = THotKeyBox::HotKeyText(static_cast<std::uint16_t>(c.modifier),
                                           static_cast<std::uint16_t>(c.key));
  EXPECT_EQ(got, c.expected) << "HotKeyText(" << c.modifier << ", " << c.key << ")";
}

// The rejected values sit just outside the accepted ranges: 15 and 19 around the modifiers 16 to
// 18, 47 and 58 around the digits, 64 and 91 around the letters. 97 would be a lower-case "a" as a
// character but is a number pad key as a code. 88 + 256 shows that the key is not cut to its low
// byte, which would make it X, and the last pair shows that the two arguments cannot be swapped.
INSTANTIATE_TEST_SUITE_P(
    Pairs, HotKeyTextTest,
    ::testing::Values(TTextCase{18, 88, "Alt + X"}, TTextCase{17, 57, "Ctrl + 9"},
                      TTextCase{16, 65, "Shift + A"}, TTextCase{16, 90, "Shift + Z"},
                      TTextCase{18, 48, "Alt + 0"}, TTextCase{0, 0, ""}, TTextCase{18, 0, ""},
                      TTextCase{0, 88, ""}, TTextCase{18, 112, ""}, TTextCase{19, 88, ""},
                      TTextCase{15, 88, ""}, TTextCase{18, 64, ""}, TTextCase{18, 91, ""},
                      TTextCase{18, 47, ""}, TTextCase{18, 58, ""}, TTextCase{18, 97, ""},
                      TTextCase{18, 96, ""}, TTextCase{18, 105, ""}, TTextCase{18, 88 + 256, ""},
                      TTextCase{88, 18, ""}));

// The key codes of the main keyboard's letters and digits with the text of each.
const std::map<int, std::string> KeyTexts = {
    {48, "0"}, {49, "1"}, {50, "2"}, {51, "3"}, {52, "4"}, {53, "5"}, {54, "6"}, {55, "7"},
    {56, "8"}, {57, "9"}, {65, "A"}, {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"}, {70, "F"},
    {71, "G"}, {72, "H"}, {73, "I"}, {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"}, {78, "N"},
    {79, "O"}, {80, "P"}, {81, "Q"}, {82, "R"}, {83, "S"}, {84, "T"}, {85, "U"}, {86, "V"},
    {87, "W"}, {88, "X"}, {89, "Y"}, {90, "Z"},
};

TEST(HotKeyBoxTest, OnlyTheLetterAndDigitKeysHaveAKeyText) {
  // The counter is an int because a 16-bit one would wrap to 0 and never reach 0x10000. ASSERT_EQ
  // ends the test at the first wrong code, where EXPECT_EQ could report thousands.
  for (int code = 0; code < 0x10000; ++code) {
    auto known = KeyTexts.find(code);
    ASSERT_EQ(THotKeyBox::KeyText(static_cast<std::uint16_t>(code)),
              known == KeyTexts.end() ? "" : known->second)
        << "code " << code;
  }
}

} // namespace
