// Ports for tests: a recorder at a chosen number sees what is sent there; ports nobody opened
// refuse.
#include "backends/headless/port_recorder.h"

#include <gtest/gtest.h>

#include "core/messenger.h"
#include "core/ports.h"

namespace {

using os::headless::PortRecorder;

TEST(PortRecorderTest, RecordsWhatIsSentToAChosenPort) {
  {
    // The inner scope ends this recorder before the checks that need port 7 to be free.
    PortRecorder window(7);
    EXPECT_EQ(window.Port(), 7);
    EXPECT_THROW(PortRecorder(7), os::errno_exception);

    EXPECT_EQ(os::Messenger(7).SendMessage(20023), os::OK);
    os::Message withFields(20024);
    withFields.AddString("why", "test");
    EXPECT_EQ(os::Messenger(7).SendMessage(&withFields), os::OK);
    // Sending and recording are separate steps, so wait for both messages. ASSERT stops the test
    // here, because got[1] below would be out of range with fewer than two.
    ASSERT_TRUE(window.WaitFor(2, 5000));

    const std::vector<os::Message> got = window.Messages();
    EXPECT_EQ(window.Codes(), (std::vector<int>{20023, 20024}));
    EXPECT_EQ(got[0].CountNames(), 0);
    os::String why;
    EXPECT_EQ(got[1].FindString("why", &why), os::OK);
    EXPECT_EQ(why, "test");
    window.Clear();
    // After Clear the two earlier messages no longer count, and a timeout of 0 asks about the
    // present state without waiting for more.
    EXPECT_FALSE(window.WaitFor(1, 0));
  }
  EXPECT_EQ(os::Messenger(7).SendMessage(20023), os::ERR_NOT_FOUND);
  PortRecorder again(7);  // a chosen number can be opened again once it is free
  EXPECT_EQ(os::Messenger(7).SendMessage(20023), os::OK);
  EXPECT_TRUE(again.WaitFor(1, 5000));
}

TEST(PortRecorderTest, FreshPortsAreDistinct) {
  PortRecorder a, b;
  EXPECT_GE(a.Port(), 1000);
  EXPECT_NE(a.Port(), b.Port());
  EXPECT_EQ(os::ports::Send(b.Port(), os::Message(3)), os::OK);
  ASSERT_TRUE(b.WaitFor(1, 5000));
  // The message went to b, so a must stay empty: two open recorders do not see each other's
  // traffic.
  EXPECT_TRUE(a.Messages().empty());
}

TEST(PortRecorderTest, SendingToAPortNobodyOpenedFails) {
  for (int port : {-1, 0, 12345678}) {
    SCOPED_TRACE(port);
    // Through Messenger any error will do, while the direct Send below must answer ERR_NOT_FOUND.
    EXPECT_NE(os::Messenger(port).SendMessage(10000030), os::OK);
    EXPECT_EQ(os::ports::Send(port, os::Message(1)), os::ERR_NOT_FOUND);
  }
  EXPECT_THROW(PortRecorder(0), os::errno_exception);
  EXPECT_THROW(PortRecorder(-3), os::errno_exception);
}

}  // namespace
