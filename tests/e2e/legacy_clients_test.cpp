// Tarvo end to end with what older and plainer X programs give: xterm titles in COMPOUND_TEXT
// (Cyrillic, Japanese) draw the same button as the same title in UTF-8, and a dialog without a
// parent (the test's own, and zenity's) gets a button of its own while a transient dialog does
// not. Under openbox, observed only through X.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

bool contains(const std::optional<std::vector<uint32_t>>& items, uint32_t item) {
  return items && std::find(items->begin(), items->end(), item) != items->end();
}

class LegacyClientsTest : public TarvoSessionTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TarvoSessionTest::SetUp());
    x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  }

  bool WaitListed(xcb_window_t window, bool listed) {
    return x().WaitUntil(
        [&] { return contains(x().Property32(x().Root(), "_NET_CLIENT_LIST"), window) == listed; });
  }
  std::unique_ptr<ChildProcess> Xterm(const std::string& title) {
    ChildOptions child;
    child.argv = {"xterm", "-T", title};
    child.env = {"DISPLAY=" + session->Server().Name(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    return std::make_unique<ChildProcess>(child);
  }
};

TEST_F(LegacyClientsTest, CompoundTextTitlesDrawAsTheirUtf8Twins) {
  ASSERT_TRUE(session);
  const std::vector<uint32_t> empty = Strip();
  for (const std::string title : {"Привет мир", "日本語のタイトル"}) {
    std::unique_ptr<ChildProcess> xterm = Xterm(title);
    const xcb_window_t w = x().WaitForClass("xterm");
    ASSERT_NE(w, XCB_WINDOW_NONE);
    ASSERT_TRUE(WaitListed(w, true));
    x().SelectInput(w, XCB_EVENT_MASK_PROPERTY_CHANGE);
    ASSERT_TRUE(x().WaitUntil([&] { return x().PropertyBytes(w, "WM_NAME").has_value(); }));
    // xterm stores the title only as COMPOUND_TEXT, with designations of other sets.
    ASSERT_EQ(x().PropertyType(w, "WM_NAME"), x().Atom("COMPOUND_TEXT")) << title;
    ASSERT_EQ(x().PropertyType(w, "_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_NONE)) << title;
    // openbox gives a new window the focus, which changes its button's look: the row is compared
    // once that has happened. The row shows the window manager's visible name before the
    // client's own, and openbox names the window by what it makes of COMPOUND_TEXT in its own
    // locale ("Unnamed Window" in C): its word goes, so that the row shows tarvo's reading. openbox
    // sets it again only when a name changes.
    ASSERT_TRUE(x().Activate(w));
    x().DeleteProperty(w, "_NET_WM_VISIBLE_NAME");
    const std::vector<uint32_t> legacy = Strip();

    // The same title in UTF-8, which takes precedence, must not change a pixel; a blank one
    // must. openbox shows each in its title bar, and says so in _NET_WM_VISIBLE_NAME, which is
    // what the row shows; so the row is looked at once openbox has said it.
    const auto retitle = [&](const std::string& name) {
      x().SetProperty8(w, "_NET_WM_NAME", x().Atom("UTF8_STRING"), name);
      EXPECT_TRUE(
          x().WaitUntil([&] { return x().PropertyBytes(w, "_NET_WM_VISIBLE_NAME") == name; }));
    };
    retitle(title);
    EXPECT_EQ(Strip(), legacy) << title << " drawn otherwise from COMPOUND_TEXT";
    retitle(" ");
    EXPECT_NE(Strip(), legacy) << title << " drawn as a blank title";
    EXPECT_NE(legacy, empty);

    xterm.reset();
    ASSERT_TRUE(WaitListed(w, false));
  }
}

TEST_F(LegacyClientsTest, ParentlessDialogIsListedATransientOneIsNot) {
  ASSERT_TRUE(session);
  const auto dialog = [&](std::optional<xcb_window_t> parent) {
    return [this, parent](xcb_window_t w) {
      x().SetProperty32(w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                        {x().Atom("_NET_WM_WINDOW_TYPE_DIALOG")});
      if (parent) x().SetProperty32(w, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, {*parent});
    };
  };
  // The window manager gives new windows the focus, and the active window's button looks
  // otherwise: the focus goes to a window without a button first, so that wherever it goes
  // among the transients no button shows it.
  const xcb_window_t main = x().CreateClient("main", {50, 50, 300, 200});
  const xcb_window_t sink =
      x().CreateClient("sink", {400, 300, 100, 100}, {"_NET_WM_STATE_SKIP_TASKBAR"});
  ASSERT_TRUE(WaitListed(main, true) && WaitListed(sink, true));
  ASSERT_TRUE(x().Activate(sink));
  const std::vector<uint32_t> one = Strip();

  const xcb_window_t transient =
      x().CreateClient("transient", {100, 100, 150, 100}, {}, std::nullopt, dialog(main));
  ASSERT_TRUE(WaitListed(transient, true));
  EXPECT_EQ(Strip(), one) << "the transient dialog changed the row";
  const xcb_window_t untyped = x().CreateClient(
      "untyped", {120, 120, 150, 100}, {}, std::nullopt,
      [&](xcb_window_t w) { x().SetProperty32(w, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, {main}); });
  ASSERT_TRUE(WaitListed(untyped, true));
  EXPECT_EQ(Strip(), one) << "the untyped transient changed the row";

  const xcb_window_t lonely =
      x().CreateClient("lonely", {400, 100, 150, 100}, {}, std::nullopt, dialog(std::nullopt));
  ASSERT_TRUE(WaitListed(lonely, true));
  const std::vector<uint32_t> two = Strip();
  EXPECT_NE(two, one) << "the dialog without a parent has no button";

  // With the main window gone, the dialog's button is still there; and it is the only one.
  xcb_destroy_window(x().get(), transient);
  xcb_destroy_window(x().get(), untyped);
  xcb_destroy_window(x().get(), main);
  ASSERT_TRUE(WaitListed(main, false));
  const std::vector<uint32_t> alone = Strip();
  EXPECT_NE(alone, two);
  xcb_destroy_window(x().get(), lonely);
  ASSERT_TRUE(WaitListed(lonely, false));
  EXPECT_NE(Strip(), alone) << "the dialog's button was not there";
}

// A real toolkit's dialog of its own, as `zenity --info` makes one: typed as a dialog, transient
// for no window of the screen.
TEST_F(LegacyClientsTest, ZenitysDialogGetsAButton) {
  ASSERT_TRUE(session);
  const std::vector<uint32_t> empty = Strip();
  ChildOptions child;
  child.argv = {"zenity", "--info", "--text", "A dialog of its own"};
  child.env = {"DISPLAY=" + session->Server().Name(), "GDK_BACKEND=x11", "NO_AT_BRIDGE=1",
               "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  ChildProcess zenity(child);
  const xcb_window_t w = x().WaitForClass("zenity");
  ASSERT_NE(w, XCB_WINDOW_NONE) << "no zenity dialog appeared";
  EXPECT_EQ(x().Property32(w, "_NET_WM_WINDOW_TYPE").value_or(std::vector<uint32_t>{}),
            std::vector<uint32_t>{x().Atom("_NET_WM_WINDOW_TYPE_DIALOG")});
  const auto parent = x().Property32(w, "WM_TRANSIENT_FOR");
  EXPECT_TRUE(!parent || parent->empty() || parent->front() == XCB_WINDOW_NONE ||
              parent->front() == x().Root())
      << "zenity's dialog is transient for a window";
  ASSERT_TRUE(WaitListed(w, true));
  x().SelectInput(w, XCB_EVENT_MASK_PROPERTY_CHANGE);
  ASSERT_TRUE(x().WaitUntil([&] { return x().PropertyBytes(w, "_NET_WM_NAME").has_value(); }));
  EXPECT_NE(Strip(), empty) << "the dialog has no button";
}

}  // namespace
}  // namespace tarvo::test
