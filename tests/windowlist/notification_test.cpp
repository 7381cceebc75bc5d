// The window list's handling of registry notifications: kinds, fields, ids, errors and the row.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/windowlist/notification.h"
#include "tests/windowlist/row_probe.h"
#include "tests/windowlist/test_desktop.h"
#include "windowlist/window_view.h"

namespace {

// Applies notifications to a WindowView that is in no window and compares the outcome with tables
// of expected results. The first table covers the list and its row: each case brings the view into
// a state, applies one notification and checks the printed text, the row and whether the buttons
// were left alone. The second table follows a window's "target" into the button's port and its
// click message. Both tests run on desktop 0, so a window is in the row only if bit 0 of its mask
// is set.
constexpr int64_t BIT_32 = int64_t(1) << 32;

struct NotificationCase {
  const char* pzName;
  // What these print is not checked, since capturing starts after them; an empty list means the
  // notification meets an empty window list.
  std::vector<os::Message> cBefore;  // applied first
  os::Message cNote;                 // the notification under test
  const char* pzRow;                 // the row afterwards
  // Compared with the whole of stdout, so an empty string demands that the notification prints
  // nothing.
  const char* pzOutput;              // what the notification printed
  // When false, the row must hold the very same button objects as before, which catches a needless
  // rebuild that the row text could not show. When true, the buttons are not compared.
  bool bListChanged;                 // false: the id is not listed, and nothing changes
  // Failures name the case instead of dumping its bytes.
  friend void PrintTo(const NotificationCase& cCase, std::ostream* pcOut) {
    *pcOut << cCase.pzName;
  }
};

// The usual starting point: a registration with mask 1, which is visible on desktop 0. It returns
// a Note by value, so a case can chain further fields onto it, such as Minimized(true), before it
// is copied into a message.
Note Reg(const char* pzId, const char* pzTitle) {
  return Note().Registered().Id(pzId).Title(pzTitle).Mask(1);
}

// In the expected rows "_" is a spacer and "a:A" a button with its id and title. After the title,
// "*" means minimized, "+" active, "!" urgent, "-m" that minimizing is refused and "-c" that
// closing is. The allowed actions are bits: 1 permits minimizing and 2 closing, so Allowed(2)
// gives "-m", Allowed(0) gives "-m-c", and an absent field refuses nothing. Masks count by their
// low 32 bits: BIT_32 | 1 leaves 1 and is shown, while BIT_32 alone leaves 0 and is not.
std::vector<NotificationCase> Cases() {
  return {
      {"RegistrationAppendsToTheRow", {Reg("a", "A")}, Reg("b", "B"), "_ a:A _ b:B", "", true},
      {"RegistrationWithoutMaskIsListedNotShown",
       {},
       Note().Registered().Id("a").Title("A"),
       "",
       "",
       true},
      {"UpdateWithMaskShowsAListedWindow",
       {Note().Registered().Id("a").Title("A")},
       Note().Id("a").Title("A").Mask(1),
       "_ a:A",
       "",
       true},
      {"BothFlagsMeanUnregistration",
       {Reg("a", "A")},
       Note().Unregistered().Registered().Id("a"),
       "",
       "",
       true},
      {"FalseRegistrationFlagCounts",
       {},
       Note().Registered(false).Id("a").Title("A").Mask(1),
       "_ a:A",
       "",
       true},
      {"FalseUnregistrationFlagCounts",
       {Reg("a", "A")},
       Note().Unregistered(false).Id("a"),
       "",
       "",
       true},
      {"FlagOfAnotherTypeIsAbsent",
       {},
       Note().Int32("event_registered", 1).Id("a").Title("A").Mask(1),
       "",
       "Error: Cannot find entry a\n",
       false},
      {"AbsentIdRegistersTheEmptyId", {}, Note().Registered().Title("T").Mask(1), "_ :T", "", true},
      {"AbsentIdUpdatesTheEmptyId",
       {Note().Registered().Title("T").Mask(1)},
       Note().Title("U"),
       "_ :U",
       "",
       true},
      {"AbsentIdUnregistersTheEmptyId",
       {Reg("a", "A"), Note().Registered().Title("T").Mask(1)},
       Note().Unregistered(),
       "_ a:A",
       "",
       true},
      {"UpdateWithoutTitleEmptiesIt", {Reg("a", "A")}, Note().Id("a"), "_ a:", "", true},
      {"UpdateWithIdAndMinimizedOnly",
       {Reg("a", "A")},
       Note().Id("a").Minimized(true),
       "_ a:*",
       "",
       true},
      {"UpdateWithoutMaskOrMinimizedKeepsThem",
       {Reg("a", "A").Minimized(true)},
       Note().Id("a").Title("B"),
       "_ a:B*",
       "",
       true},
      {"MinimizedWindowStaysInTheRow", {}, Reg("a", "A").Minimized(true), "_ a:A*", "", true},
      {"MaskBeyond32BitsKeepsItsLowBits",
       {},
       Note().Registered().Id("a").Title("A").Mask(BIT_32 | 1),
       "_ a:A",
       "",
       true},
      {"MaskWithOnlyBit32IsOnNoDesktop",
       {},
       Note().Registered().Id("a").Title("A").Mask(BIT_32),
       "",
       "",
       true},
      {"ApplicationAndIconChangedChangeNothing",
       {Reg("a", "A")},
       Note().Id("a").Title("A").Application("app").IconChanged(true),
       "_ a:A",
       "",
       true},
      {"DuplicateIdRegistersASecondEntry",
       {Reg("a", "A1")},
       Reg("a", "A2"),
       "_ a:A1 _ a:A2",
       "",
       true},
      {"DuplicateIdUpdateChangesTheFirst",
       {Reg("a", "A1"), Reg("a", "A2")},
       Note().Id("a").Title("X"),
       "_ a:X _ a:A2",
       "",
       true},
      {"DuplicateIdUnregistrationDeletesTheFirst",
       {Reg("a", "A1"), Reg("a", "A2")},
       Note().Unregistered().Id("a"),
       "_ a:A2",
       "",
       true},
      {"SecondUnregistrationDeletesTheOther",
       {Reg("a", "A1"), Reg("a", "A2"), Note().Unregistered().Id("a")},
       Note().Unregistered().Id("a"),
       "",
       "",
       true},
      {"UnregistrationOfUnknownId",
       {Reg("a", "A")},
       Note().Unregistered().Id("zz"),
       "_ a:A",
       "Error: Cannot remove entry zz\n",
       false},
      {"UpdateOfUnknownId",
       {Reg("a", "A")},
       Note().Id("zz").Title("Z").Mask(1),
       "_ a:A",
       "Error: Cannot find entry zz\n",
       false},
      {"UpdateOfEmptyList", {}, Note().Id("a"), "", "Error: Cannot find entry a\n", false},
      {"UnknownIdIsPrintedVerbatim",
       {},
       Note().Unregistered().Id("%s%n"),
       "",
       "Error: Cannot remove entry %s%n\n",
       false},
      // The focus and attention flags: sent only when true, so absent (or of another type) is
      // false, in updates as in registrations.
      {"RegistrationOfTheActiveWindow",
       {Reg("a", "A")},
       Reg("b", "B").Active(),
       "_ a:A _ b:B+",
       "",
       true},
      {"ActiveMovesToTheWindowThatGainsIt",
       {Reg("a", "A").Active(), Reg("b", "B")},
       Note().Id("b").Title("B").Active(),
       "_ a:A _ b:B+",
       "",
       true},
      {"UpdateWithoutActiveEndsIt",
       {Reg("a", "A").Active()},
       Note().Id("a").Title("A"),
       "_ a:A",
       "",
       true},
      {"ActiveFalseIsNotActive", {}, Reg("a", "A").Active(false), "_ a:A", "", true},
      {"ActiveOfAnotherTypeIsAbsent", {}, Reg("a", "A").Int32("active", 1), "_ a:A", "", true},
      {"ActiveWindowOnAnotherDesktopStillTakesTheFocusFromTheRow",
       {Reg("a", "A").Active(), Note().Registered().Id("b").Title("B").Mask(2)},
       Note().Id("b").Title("B").Active(),
       "_ a:A",
       "",
       true},
      {"UpdateOfUnknownIdTakesNoFocus",
       {Reg("a", "A").Active()},
       Note().Id("zz").Title("Z").Mask(1).Active(),
       "_ a:A+",
       "Error: Cannot find entry zz\n",
       false},
      {"UnregistrationOfTheActiveWindowLeavesNoneActive",
       {Reg("a", "A"), Reg("b", "B").Active()},
       Note().Unregistered().Id("b"),
       "_ a:A",
       "",
       true},
      {"UrgentRegistration", {}, Reg("a", "A").Urgent(), "_ a:A!", "", true},
      {"UrgentEndsWithAnUpdateWithoutIt",
       {Reg("a", "A").Urgent()},
       Note().Id("a").Title("A"),
       "_ a:A",
       "",
       true},
      {"UrgentFalseIsNotUrgent", {}, Reg("a", "A").Urgent(false), "_ a:A", "", true},
      {"UrgentOfAnotherTypeIsAbsent", {}, Reg("a", "A").Int32("urgent", 1), "_ a:A", "", true},
      {"SeveralWindowsMayBeUrgent",
       {Reg("a", "A").Urgent()},
       Reg("b", "B").Urgent().Minimized(true),
       "_ a:A! _ b:B*!",
       "",
       true},
      {"ActiveAndUrgentAtOnce", {}, Reg("a", "A").Active().Urgent(), "_ a:A+!", "", true},
      {"RefusedMinimize", {}, Reg("a", "A").Allowed(2), "_ a:A-m", "", true},
      {"RefusedClose", {}, Reg("a", "A").Allowed(1), "_ a:A-c", "", true},
      {"RefusedBoth", {}, Reg("a", "A").Allowed(0), "_ a:A-m-c", "", true},
      {"AllowedActionsEndWithAnUpdateWithoutThem",
       {Reg("a", "A").Allowed(0)},
       Note().Id("a").Title("A"),
       "_ a:A",
       "",
       true},
      {"AllowedActionsOfAnotherTypeAreAbsent",
       {},
       Reg("a", "A").Int32("allowed_actions", 0),
       "_ a:A",
       "",
       true},
      {"UnregistrationInTheMiddleKeepsTheOrder",
       {Reg("a", "A"), Reg("b", "B"), Reg("c", "C")},
       Note().Unregistered().Id("b"),
       "_ a:A _ c:C",
       "",
       true},
  };
}

class NotificationTest : public testing::TestWithParam<NotificationCase> {};

TEST_P(NotificationTest, AppliesToTheListAndRow) {
  const NotificationCase& cCase = GetParam();
  SetTestDesktop(0);
  WindowView cView;
  for (const os::Message& cNote : cCase.cBefore) {
    // UpdateWindowView takes a pointer to a message that is not const, while the case is const, so
    // it gets a copy.
    os::Message cCopy(cNote);
    cView.UpdateWindowView(&cCopy);
  }
  // Kept for their addresses only. An unregistration may delete the buttons behind them, so they
  // must not be dereferenced after the update.
  const std::vector<WindowButton*> cRowBefore = RowButtons(cView);
  const os::LayoutNode* pcRootBefore = RowView(cView)->GetRoot();

  // The case keeps its own untouched message, against which the number of field names is compared
  // at the end.
  os::Message cNote(cCase.cNote);
  // Capturing starts only now, so that lines printed during the setup cannot mix with those of the
  // notification under test.
  testing::internal::CaptureStdout();
  cView.UpdateWindowView(&cNote);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), cCase.pzOutput);

  EXPECT_EQ(DescribeRow(cView), cCase.pzRow);
  // The row is updated in place, never replaced.
  EXPECT_EQ(RowView(cView)->GetRoot(), pcRootBefore);
  if (!cCase.bListChanged) {
    EXPECT_EQ(RowButtons(cView), cRowBefore) << "the row's buttons were replaced";
  }
  // The caller's message is only read.
  EXPECT_EQ(cNote.CountNames(), os::Message(cCase.cNote).CountNames());
}

// The case names become test names, so they must be unique and consist of letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Notifications, NotificationTest, testing::ValuesIn(Cases()),
                         [](const auto& cInfo) { return std::string(cInfo.param.pzName); });

// The port that requests for a window go to, and the click message that carries it.
struct TargetCase {
  const char* pzName;
  // When false, the registration carries no "target" at all and nTarget is ignored.
  bool bHasTarget;
  int64_t nTarget;
  // Keeps all 64 bits of the target, even where the button's port cannot.
  int64_t nMsgPort;  // the click message's "msg_port"
  // The low 32 bits of the target read as a signed number, so it can differ from nMsgPort.
  int nPort;         // the button's message port
  // Failures name the case instead of dumping its bytes.
  friend void PrintTo(const TargetCase& cCase, std::ostream* pcOut) { *pcOut << cCase.pzName; }
};

class TargetTest : public testing::TestWithParam<TargetCase> {};

TEST_P(TargetTest, ReachesClickMessageAndPort) {
  const TargetCase& cCase = GetParam();
  SetTestDesktop(0);
  WindowView cView;
  Note cNote = Reg("w", "W");
  // Reg sets no target, so skipping this line is what tests the absent field.
  if (cCase.bHasTarget) cNote.Target(cCase.nTarget);
  os::Message cMessage(cNote);
  cView.UpdateWindowView(&cMessage);

  const std::vector<WindowButton*> cRow = RowButtons(cView);
  // One window gives a spacer and its button. The assertion ends the test before an index past the
  // end could be used.
  ASSERT_EQ(cRow.size(), 2u);
  WindowButton* pcButton = cRow[1];
  ASSERT_NE(pcButton, nullptr);
  EXPECT_EQ(pcButton->GetMsgPort(), cCase.nPort);
  const os::Message* pcClick = pcButton->GetMessage();
  ASSERT_NE(pcClick, nullptr);
  EXPECT_EQ(pcClick->GetCode(), 0);
  os::String cID;
  EXPECT_EQ(pcClick->FindString("id", &cID, 0), os::OK);
  EXPECT_EQ(cID, "w");
  // No case expects 0, so a lookup that left the variable alone could not pass for a correct port.
  int64_t nMsgPort = 0;
  EXPECT_EQ(pcClick->FindInt64("msg_port", &nMsgPort, 0), os::OK);
  EXPECT_EQ(nMsgPort, cCase.nMsgPort);
  // The two names are "id" and "msg_port"; a further field in the click message would fail here.
  EXPECT_EQ(pcClick->CountNames(), 2);
}

// BIT_32 + 7 loses its upper half and gives port 7, while the message still carries the full
// value. With the low 32 bits all set the port is -1, the same as for an absent target, though the
// message holds 4294967295 in one case and -1 in the other. Bit 31 alone is the sign bit and gives
// INT32_MIN.
INSTANTIATE_TEST_SUITE_P(
    Targets, TargetTest,
    testing::Values(TargetCase{"Port7", true, 7, 7, 7},
                    TargetCase{"Beyond32Bits", true, BIT_32 + 7, BIT_32 + 7, 7},
                    TargetCase{"AbsentMeansNoPort", false, 0, -1, -1},
                    TargetCase{"Low32BitsAllSet", true, 0xFFFFFFFFll, 0xFFFFFFFFll, -1},
                    TargetCase{"Bit31", true, int64_t(1) << 31, int64_t(1) << 31, INT32_MIN}),
    [](const auto& cInfo) { return std::string(cInfo.param.pzName); });

}  // namespace
