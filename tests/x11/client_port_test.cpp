// A client port's icon geometry as the registry goes: the deletion that a closing port leaves to
// the end of its thread's post batch still reaches the server when the registry cuts its requests
// from the connection inside that batch.
#include <gtest/gtest.h>

#include <memory>

#include "backends/x11/protocol/atoms.h"
#include "backends/x11/protocol/x_connection.h"
#include "backends/x11/registry/client_port.h"
#include "backends/x11/registry/client_requests.h"
#include "core/post_batch.h"
#include "platform/window_requests.h"
#include "x_client.h"
#include "x_server.h"

namespace os::x11 {
namespace {

constexpr int STRIP_PORT = 1;  // the sender: any number will do

TEST(ClientPortTeardownTest, AClosingPortsDeletionOutlivesTheRequestsCutInTheSameBatch) {
  tarvo::test::XServer server;
  tarvo::test::XClient x(server.Name());
  const xcb_window_t client = xcb_generate_id(x.get());
  xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, client, x.Root(), 0, 0, 10, 10, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  x.SelectInput(client, XCB_EVENT_MASK_PROPERTY_CHANGE);

  XConnection connection(server.Name().c_str());
  auto requests =
      std::make_shared<ClientRequests>(connection, Atoms::Intern(connection.get()), nullptr);
  auto port = std::make_unique<ClientPort>(requests, client);
  SendWindowIconGeometry(port->Number(), STRIP_PORT, Rect(0, 0, 9, 9));
  ASSERT_TRUE(
      x.WaitUntil([&] { return x.Property32(client, "_NET_WM_ICON_GEOMETRY").has_value(); }));

  {
    // As a registry that goes on its reader's thread: its ports close, then its requests are cut.
    const PostBatch batch;
    port.reset();
    requests->Detach();
  }
  EXPECT_TRUE(x.WaitUntil([&] {
    return !x.Property32(client, "_NET_WM_ICON_GEOMETRY").has_value();
  })) << "the window kept the rectangle of a port that closed";
}

}  // namespace
}  // namespace os::x11
