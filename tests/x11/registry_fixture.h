// ClientRegistryFixture: the X11 display on a private Xvfb with the test playing the window
// manager (it sets the root's _NET_CLIENT_LIST and the clients' properties), and the registry's
// notifications caught by a monitor on a looper of the test's own, as short strings to compare.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/port_recorder.h"
#include "backends/headless/recording_looper.h"
#include "backends/x11/display/x11_display.h"
#include "platform/event.h"
#include "x_client.h"
#include "x_server.h"

namespace os::test {

std::string hex(uint32_t value);

// A notification as the tests compare it.
struct Note {
  char kind = 'U';  // 'R' registration, 'U' update, 'X' unregistration
  std::string id, title, application;
  int64_t mask = -1, target = -1;
  bool minimized = false;
  std::optional<bool> active, urgent;  // present or not
  std::optional<int64_t> icon;
  std::optional<int64_t> allowed;  // sent only for a window that refuses something
};

Note read_note(const Message& m);
// The notifications as a receiver that reads them late may get them: the registry merges a
// window's update into its registration or update that still waits (remote_events::PublishMerged),
// and whether one still waits depends on how fast the receiver reads. So a run of a window's
// registration or update and its following updates counts as the one notification they merge
// into, which keeps the tests independent of that timing. Unregistrations are never merged.
std::vector<Note> fold_notes(const std::vector<Message>& received);
// "R name 'title' 0xmask [application] minimized active urgent allows=N icon WxH": what the
// notification shows; the application only in registrations, "icon withdrawn" for a handle that
// designates no bitmap.
std::string show(const Note& n, const std::string& name);

class ClientRegistryFixture : public ::testing::Test {
 protected:
  ClientRegistryFixture();

  void Listen();
  // Opens the display, with a window of its own that sync requests go to.
  void Open();
  // The notifications published since the last call, once the display has caught up, folded as
  // fold_notes does.
  std::vector<Note> Notes();
  // The same, shown with the names of the windows given.
  std::vector<std::string> Shown(const std::map<xcb_window_t, std::string>& names);
  void List(const std::vector<xcb_window_t>& windows);
  void Atoms(xcb_window_t w, const std::string& property, const std::vector<std::string>& names);
  void Desktops(uint32_t count, uint32_t current);
  xcb_atom_t Utf8() { return x.Atom("UTF8_STRING"); }

  tarvo::test::XServer server;
  tarvo::test::XClient x;
  headless::PortRecorder port;
  headless::RecordingLooper looper;
  Event event;
  std::unique_ptr<X11Display> display;
  NativeWindowId ours = 0;
};

}  // namespace os::test
