// The port table: numbering, chosen numbers, closed and unknown ports.
#include "core/ports.h"

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace os {
namespace {

using test::CaptureSink;

TEST(PortsTest, SendToAPortThatDoesNotExistFails) {
  for (int port : {-1, 0, 1, 999, 2147483647}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(ports::Send(port, Message(5)), ERR_NOT_FOUND);
    EXPECT_FALSE(ports::Exists(port));
  }
}

TEST(PortsTest, CreateNumbersFromAThousandAndNeverReuses) {
  auto sink = std::make_shared<CaptureSink>();
  int first = ports::Create(sink);
  ASSERT_GE(first, 1000);
  ports::Delete(first);
  int second = ports::Create(sink);
  EXPECT_GT(second, first);
  // A number chosen with CreateAt is skipped by Create.
  ASSERT_EQ(ports::CreateAt(second + 1, sink), OK);
  int third = ports::Create(sink);
  EXPECT_GT(third, second + 1);
  EXPECT_EQ(ports::Create(nullptr), ERR_INVALID);
  for (int port : {second, second + 1, third}) ports::Delete(port);
}

TEST(PortsTest, CreateAtRefusesCollisions) {
  auto sink = std::make_shared<CaptureSink>();
  int created = ports::Create(sink);
  ASSERT_EQ(ports::CreateAt(70001, sink), OK);

  struct Case {
    int port;
    std::shared_ptr<PortSink> sink;
  };
  const Case refused[] = {{0, sink}, {-5, sink}, {70001, sink}, {created, sink}, {70002, nullptr}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.port);
    EXPECT_EQ(ports::CreateAt(c.port, c.sink), ERR_INVALID);
  }
  // A number Create handed out stays retired after it closed; a chosen one may be opened again.
  ports::Delete(created);
  EXPECT_EQ(ports::CreateAt(created, sink), ERR_INVALID);
  ports::Delete(70001);
  EXPECT_EQ(ports::CreateAt(70001, sink), OK);
  ports::Delete(70001);
}

TEST(PortsTest, AClosedPortRefusesMessagesAndHarmsNothing) {
  auto sink = std::make_shared<CaptureSink>();
  int port = ports::Create(sink);
  Message message(11);
  ASSERT_EQ(message.AddString("text", "hello"), OK);
  ASSERT_EQ(ports::Send(port, message), OK);
  ASSERT_TRUE(sink->log.WaitForCount(1));
  String text;
  EXPECT_EQ(sink->Last().FindString("text", &text), OK);
  EXPECT_EQ(text, "hello");

  ports::Delete(port);
  ports::Delete(port);
  EXPECT_FALSE(ports::Exists(port));
  EXPECT_EQ(ports::Send(port, Message(12)), ERR_NOT_FOUND);
  EXPECT_EQ(sink->log.Events(), std::vector<int>{11});
}

}  // namespace
}  // namespace os
