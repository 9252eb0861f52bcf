/*
 * Checks how global atoms and modifier codes map to hot key ids and flags, and how THotKeyIds
 * obtains, keeps and releases atoms. The mappings run over tables of values, while THotKeyIds runs
 * against a strict mock, so an unexpected system call fails the test. Release expectations are set
 * just before the inner scope closes, which ties the release to the object's destruction.
 */
#include "hotkeys/HotKeyIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::Return;
using ::testing::StrictMock;

class TMockHotKeys : public platform::IHotKeys {
public:
  MOCK_METHOD(std::uint16_t, AddGlobalAtom, (const std::string& name), (override));
  MOCK_METHOD(void, DeleteGlobalAtom, (std::uint16_t atom), (override));
  MOCK_METHOD(void, Register, (platform::THandle, int, unsigned, unsigned), (override));
  MOCK_METHOD(void, Unregister, (platform::THandle, int), (override));
};

struct TAtomCase {
  std::uint16_t atom;
  std::uint16_t id;
};

class HotKeyIdOfAtomTest : public ::testing::TestWithParam<TAtomCase> {};

TEST_P(HotKeyIdOfAtomTest, MapsStringAtomsBelow0x4000) {
  const TAtomCase& c = GetParam();
  std::uint16_t got = HotKeyIdOfAtom(c.atom);
  EXPECT_EQ(got, c.id) << std::hex << "atom 0x" << c.atom << ": got 0x" << got << ", expected 0x"
                       << c.id;
}

// An id is the atom less 0xC000, so 0xC123 gives 0x0123 and 0xFFFF gives 0x3FFF. The two special
// results start at 0x4000 and so cannot equal such an id.
INSTANTIATE_TEST_SUITE_P(Atoms, HotKeyIdOfAtomTest,
                         ::testing::Values(TAtomCase{0xC001, 0x0001}, TAtomCase{0xC123, 0x0123},
                                           TAtomCase{0xFFFF, 0x3FFF},
                                           // no atom, and the one atom whose id would mean none
                                           TAtomCase{0x0000, 0x4000}, TAtomCase{0xC000, 0x4001}));

TEST(HotKeyModifierFlagsTest, MapsTheThreeModifierCodes) {
  // 18 + 256 has the same low byte as 18, so narrowing the code to eight bits would wrongly give
  // 1.
  const std::pair<std::uint16_t, unsigned> cases[] = {{18, 1}, {17, 2}, {16, 4}, {0, 0},
                                                      {15, 0}, {19, 0}, {88, 0}, {18 + 256, 0}};
  for (const auto& [code, flags] : cases)
    EXPECT_EQ(HotKeyModifierFlags(code), flags) << "modifier code " << code;
}

TEST(HotKeyIdsTest, AddsEachTextOnceAndReleasesItAtTheEnd) {
  StrictMock<TMockHotKeys> system;
  EXPECT_CALL(system, AddGlobalAtom("MyHotKey_Alt + X")).WillOnce(Return(0xC005));
  EXPECT_CALL(system, AddGlobalAtom("MyHotKey_Ctrl + 9")).WillOnce(Return(0xC00A));
  {
    THotKeyIds ids(system);
    EXPECT_EQ(ids.IdOf("Alt + X"), 5);
    EXPECT_EQ(ids.IdOf("Ctrl + 9"), 10);
    EXPECT_EQ(ids.IdOf("Alt + X"), 5) << "the second request uses the kept atom";
    ::testing::Mock::VerifyAndClearExpectations(&system);
    EXPECT_CALL(system, DeleteGlobalAtom(0xC005)).Times(1);
    EXPECT_CALL(system, DeleteGlobalAtom(0xC00A)).Times(1);
  }
}

TEST(HotKeyIdsTest, FailedAddIsTriedAgainAndNotReleased) {
  StrictMock<TMockHotKeys> system;
  // The failed add, 0, must not be kept; the third request must not add again, as only two calls
  // are allowed.
  EXPECT_CALL(system, AddGlobalAtom("MyHotKey_Shift + A")).WillOnce(Return(0)).WillOnce(Return(0xC007));
  {
    THotKeyIds ids(system);
    EXPECT_EQ(ids.IdOf("Shift + A"), FailedAtomHotKeyId);
    EXPECT_EQ(ids.IdOf("Shift + A"), 7);
    EXPECT_EQ(ids.IdOf("Shift + A"), 7);
    EXPECT_CALL(system, DeleteGlobalAtom(0xC007)).Times(1);
  }
}

} // namespace
