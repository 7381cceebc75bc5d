// The registry tests' fixture: a display, a monitor of "os/Window/", and notifications as text.
#include "registry_fixture.h"

#include <cstdio>
#include <map>

#include "images/bitmap.h"
#include "platform/window_notification.h"

namespace os::test {
namespace {

// Carries the registry's notifications from the display to text that a test can compare. Listen
// attaches the event's monitor to the looper, Open starts the display and its window, and the
// remaining setters change properties on the server as a window manager would. Notes waits for the
// display, empties the looper's log and passes the messages through fold_notes and read_note;
// Shown adds show on top. Open has to come before Notes, which syncs on the window Open creates.
constexpr int MONITOR_CODE = 77;

}  // namespace

// Shown and the tests compare this text with a notification's "id", so its form, lower case
// without leading zeros, must stay the same as the registry's.
std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%x", value);
  return text;
}

Note read_note(const Message& m) {
  Note n;
  bool flag = false;
  // Only the presence of the field counts here, not its value. Unregistration is looked for first
  // and wins if both fields are there; with neither the note stays an update.
  if (m.FindBool("event_unregistered", &flag) == OK) n.kind = 'X';
  if (n.kind != 'X' && m.FindBool("event_registered", &flag) == OK) n.kind = 'R';
  String text;
  if (m.FindString("id", &text) == OK) n.id = text.str();
  if (m.FindString("title", &text) == OK) n.title = text.str();
  if (m.FindString("application", &text) == OK) n.application = text.str();
  m.FindInt64("desktop_mask", &n.mask);
  m.FindInt64("target", &n.target);
  m.FindBool("minimized", &n.minimized);
  // Copied only when found, so a flag that was not sent stays distinct from one sent as false.
  if (m.FindBool(WINDOW_FIELD_ACTIVE, &flag) == OK) n.active = flag;
  if (m.FindBool(WINDOW_FIELD_URGENT, &flag) == OK) n.urgent = flag;
  int64_t icon = 0;
  if (m.FindInt64("icon_handle", &icon) == OK) n.icon = icon;
  int64_t allowed = 0;
  if (m.FindInt64(WINDOW_FIELD_ALLOWED_ACTIONS, &allowed) == OK) n.allowed = allowed;
  return n;
}

// A window's registration, two updates, unregistration and a further update fold into three notes:
// the registration with both updates merged in, the unregistration, and the last update by itself.
// A merged note keeps the place of its first message, even when notes about other windows came
// between.
std::vector<Note> fold_notes(const std::vector<Message>& received) {
  std::vector<Message> folded;
  std::map<std::string, size_t> last;  // by id: where its latest note is in `folded`
  for (const Message& m : received) {
    const Note n = read_note(m);
    auto it = last.find(n.id);
    if (n.kind == 'U' && it != last.end() && read_note(folded[it->second]).kind != 'X') {
      MergeNotifications(folded[it->second], m);
      continue;
    }
    // An index and not a pointer, because push_back may move the messages.
    last[n.id] = folded.size();
    folded.push_back(m);
  }
  std::vector<Note> notes;
  for (const Message& m : folded) notes.push_back(read_note(m));
  return notes;
}

std::string show(const Note& n, const std::string& name) {
  std::string text = std::string(1, n.kind) + " " + name;
  if (n.kind == 'X') return text;
  // The cast keeps the low 32 bits, so a mask left at its default of -1 shows as 0xffffffff.
  text += " '" + n.title + "' " + hex(uint32_t(n.mask));
  if (n.kind == 'R') text += " [" + n.application + "]";
  if (n.minimized) text += " minimized";
  // The flags are sent only when true; one sent as false would show as such.
  if (n.active) text += *n.active ? " active" : " active=false";
  if (n.urgent) text += *n.urgent ? " urgent" : " urgent=false";
  if (n.allowed) text += " allows=" + std::to_string(*n.allowed);
  if (n.icon) {
    // Constructing the Bitmap from a handle that designates none throws, which is shown as text
    // and doesn't end the test.
    try {
      const IPoint size = Bitmap(int(*n.icon)).GetSize();
      text += " icon " + std::to_string(size.x) + "x" + std::to_string(size.y);
    } catch (const std::exception&) {
      text += " icon withdrawn";
    }
  }
  return text;
}

// `x` connects by the server's name, which relies on `server` being declared before it in the
// class.
ClientRegistryFixture::ClientRegistryFixture() : x(server.Name()) {
  event.SetToRemote(WINDOW_REGISTRY_EVENT);
}

// A failed ASSERT leaves only this function; the calling test goes on.
void ClientRegistryFixture::Listen() {
  ASSERT_EQ(event.SetMonitorEnabled(true, &looper, MONITOR_CODE), OK);
}

void ClientRegistryFixture::Open() {
  display = std::make_unique<X11Display>(server.Name().c_str());
  NativeWindowSettings settings;
  settings.name = "registry_test";
  // Edges are inclusive, so this is a window of 10 by 10.
  settings.frame = Rect(0, 0, 9, 9);
  settings.desktopMask = 0xffffffff;
  settings.eventPort = port.Port();
  ours = display->CreateWindow(settings);
  EXPECT_TRUE(x.WaitForWindow(ours));
}

std::vector<Note> ClientRegistryFixture::Notes() {
  // Without this wait the log could be read before the display has handled the test's latest
  // changes.
  EXPECT_TRUE(x.Sync(ours));
  std::vector<Message> received = looper.Log().Messages();
  looper.Log().Clear();
  return fold_notes(received);
}

std::vector<std::string> ClientRegistryFixture::Shown(
    const std::map<xcb_window_t, std::string>& names) {
  std::vector<std::string> shown;
  for (const Note& n : Notes()) {
    // A window without a given name is shown by its id.
    std::string name = n.id;
    for (const auto& [w, given] : names) {
      if (hex(w) == n.id) name = given;
    }
    shown.push_back(show(n, name));
  }
  return shown;
}

void ClientRegistryFixture::List(const std::vector<xcb_window_t>& windows) {
  x.SetProperty32(x.Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW,
                  std::vector<uint32_t>(windows.begin(), windows.end()));
}

void ClientRegistryFixture::Atoms(xcb_window_t w, const std::string& property,
                                  const std::vector<std::string>& names) {
  std::vector<uint32_t> atoms;
  for (const std::string& name : names) atoms.push_back(x.Atom(name));
  x.SetProperty32(w, property, XCB_ATOM_ATOM, atoms);
}

void ClientRegistryFixture::Desktops(uint32_t count, uint32_t current) {
  // The count is set first, so when desktops are added the current index doesn't point past the
  // count in between.
  x.SetProperty32(x.Root(), "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL, {count});
  x.SetProperty32(x.Root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {current});
}

}  // namespace os::test
