// Activation: a click message that reaches the window list view asks its window to come forward.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "backends/headless/port_recorder.h"
#include "core/ports.h"
#include "windowlist/window_view.h"

namespace {

constexpr int SENTINEL = 424242;

struct ActivationCase {
  const char* pzName;
  int nCode;
  enum { NONE, INT64, INT32 } eField;
  int64_t nMsgPort;
  bool bRaised;
  // Failures name the case instead of dumping its bytes.
  friend void PrintTo(const ActivationCase& cCase, std::ostream* pcOut) { *pcOut << cCase.pzName; }
};

class ActivationTest : public testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationTest, SendsRaiseToTheLow32BitsOfMsgPort) {
  const ActivationCase& cCase = GetParam();
  os::headless::PortRecorder cWindow(7);
  WindowView cView;

  os::Message cClick(cCase.nCode);
  cClick.AddString("id", "w");
  if (cCase.eField == ActivationCase::INT64) cClick.AddInt64("msg_port", cCase.nMsgPort);
  if (cCase.eField == ActivationCase::INT32) cClick.AddInt32("msg_port", int32_t(cCase.nMsgPort));
  cView.HandleMessage(&cClick);
  // Whatever the view sent went out before this marker, since both go from this thread.
  ASSERT_EQ(os::ports::Send(7, os::Message(SENTINEL)), os::OK);

  const size_t nExpected = cCase.bRaised ? 2 : 1;
  ASSERT_TRUE(cWindow.WaitFor(nExpected, 5000));
  const std::vector<os::Message> cReceived = cWindow.Messages();
  ASSERT_EQ(cReceived.size(), nExpected);
  if (cCase.bRaised) {
    EXPECT_EQ(cReceived[0].GetCode(), 20023);
    EXPECT_EQ(cReceived[0].CountNames(), 0) << "a request carries its code only";
  }
  EXPECT_EQ(cReceived.back().GetCode(), SENTINEL);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ActivationTest,
    testing::Values(
        ActivationCase{"Port7", 0, ActivationCase::INT64, 7, true},
        ActivationCase{"Port2To32Plus7", 0, ActivationCase::INT64, (int64_t(1) << 32) + 7, true},
        ActivationCase{"NoMsgPortSendsNothing", 0, ActivationCase::NONE, 0, false},
        ActivationCase{"MsgPortOfAnotherTypeSendsNothing", 0, ActivationCase::INT32, 7, false},
        ActivationCase{"OtherCodeSendsNothing", 3, ActivationCase::INT64, 7, false}),
    [](const auto& cInfo) { return std::string(cInfo.param.pzName); });

}  // namespace
