// A dock window that goes gives the screen's edge back first: its strut is deleted, then it is
// unmapped, then destroyed, so that window managers that only look at the strut property (icewm)
// recompute the work area too.
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/port_recorder.h"
#include "backends/x11/display/x11_display.h"
#include "x_client.h"
#include "x_server.h"

namespace os {
namespace {

using tarvo::test::XClient;
using tarvo::test::XServer;

// What the test saw happen to the window, in order.
enum class Seen { STRUT_PARTIAL_DELETED, STRUT_DELETED, UNMAPPED, DESTROYED };

TEST(DockRelease, StrutGoesBeforeTheUnmapAndTheUnmapBeforeTheEnd) {
  XServer server;
  XClient x(server.Name());
  headless::PortRecorder port;
  X11Display display(server.Name().c_str());
  NativeWindowSettings settings;
  settings.name = "dock_win";
  settings.frame = Rect(0, 737, 1023, 767);
  settings.flags = WND_DOCK;
  settings.desktopMask = 0xffffffff;
  settings.eventPort = port.Port();
  const NativeWindowId id = display.CreateWindow(settings);
  ASSERT_TRUE(x.WaitForWindow(id));
  x.SelectInput(id, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
  display.SetVisible(id, true);
  ASSERT_TRUE(x.WaitUntil([&] { return x.IsViewable(id); }));
  ASSERT_TRUE(x.Property32(id, "_NET_WM_STRUT_PARTIAL"));

  std::vector<Seen> seen;
  const xcb_atom_t partial = x.Atom("_NET_WM_STRUT_PARTIAL"), strut = x.Atom("_NET_WM_STRUT");
  display.DestroyWindow(id);
  ASSERT_TRUE(x.WaitUntil(
      [&] { return !seen.empty() && seen.back() == Seen::DESTROYED; }, tarvo::test::WATCHDOG,
      [&](const xcb_generic_event_t& e) {
        switch (e.response_type & 0x7f) {
          case XCB_PROPERTY_NOTIFY: {
            const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            if (p.window != id || p.state != XCB_PROPERTY_DELETE) return;
            if (p.atom == partial) seen.push_back(Seen::STRUT_PARTIAL_DELETED);
            if (p.atom == strut) seen.push_back(Seen::STRUT_DELETED);
            return;
          }
          case XCB_UNMAP_NOTIFY:
            // As reported to the window itself, not again to the root's listeners.
            if (reinterpret_cast<const xcb_unmap_notify_event_t&>(e).event == id)
              seen.push_back(Seen::UNMAPPED);
            return;
          case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t&>(e).event == id)
              seen.push_back(Seen::DESTROYED);
            return;
        }
      }));
  EXPECT_EQ(seen, (std::vector<Seen>{Seen::STRUT_PARTIAL_DELETED, Seen::STRUT_DELETED,
                                     Seen::UNMAPPED, Seen::DESTROYED}));
}

}  // namespace
}  // namespace os
