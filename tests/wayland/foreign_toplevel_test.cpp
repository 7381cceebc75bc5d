// A foreign toplevel's events turned into registry notifications: batching on done, the states,
// closing before and after the first done, hostile titles and app_ids, icons, the port, and the
// list that names and orders the toplevels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/registry/window_text.h"
#include "backends/wayland/registry/foreign_toplevel.h"
#include "backends/wayland/registry/toplevel_list.h"
#include "core/messenger.h"
#include "images/bitmap.h"
#include "platform/window_notification.h"
#include "registry_watch.h"

namespace {

using os::IconPixels;
using os::Message;
using os::wayland::ForeignToplevel;
using tarvo::test::BoolField;
using tarvo::test::Int64Field;
using tarvo::test::RegistryWatch;
using tarvo::test::StringField;

// Keeps the codes of the requests sent to a toplevel's port.
class CodeSink : public os::PortSink {
 public:
  // Only the code is kept and the fields are dropped, so a test compares codes alone, in the order
  // they arrived.
  void Deliver(Message&& message) override { codes.push_back(message.GetCode()); }
  std::vector<int> codes;
};

// The bytes of a state array as the compositor sends it: 32-bit words in native order.
std::vector<uint8_t> States(std::vector<uint32_t> words) {
  std::vector<uint8_t> bytes(words.size() * sizeof(uint32_t));
  // With no words the copy is skipped: data() of an empty vector may be null, and memcpy must not
  // be given a null pointer even for zero bytes.
  if (!words.empty()) std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

// A 2 by 2 icon whose four pixels are all `pixel`, so that reading any one of them back tells
// which icon was shown.
std::shared_ptr<const IconPixels> SolidIcon(uint32_t pixel) {
  return std::make_shared<const IconPixels>(IconPixels{2, 2, std::vector<uint32_t>(4, pixel), {}});
}

// The order of the members matters. `requests` is an argument of the toplevel's initializer, and
// `watch` has to listen before the toplevel publishes anything. Members are destroyed in reverse
// order, so the toplevel goes first, while the icons, the log and the watch its callbacks may
// reach still exist.
class ForeignToplevelTest : public ::testing::Test {
 protected:
  // Icons by app_id, and the app_ids asked for.
  os::wayland::IconFinder Finder() {
    // The finder holds the fixture, not a copy of the map, so icons a test adds after the toplevel
    // was built are found as well. The name is logged before the lookup, so a miss shows up in
    // `asked` too.
    return [this](const std::string& appId) {
      asked.push_back(appId);
      auto it = icons.find(appId);
      return it == icons.end() ? nullptr : it->second;
    };
  }

  std::map<std::string, std::shared_ptr<const IconPixels>> icons;
  std::vector<std::string> asked;
  std::shared_ptr<CodeSink> requests = std::make_shared<CodeSink>();
  RegistryWatch watch;
  ForeignToplevel toplevel{"wl-7", requests, Finder()};
};

// The readers return an optional, which keeps an absent field (std::nullopt) apart from one that
// is there and false. A registration carries MINIMIZED even when false, whereas ACTIVE and URGENT
// are left out unless they hold.
TEST_F(ForeignToplevelTest, FirstDonePublishesTheWholeRegistration) {
  toplevel.Title("Terminal");
  toplevel.AppId("foot");
  toplevel.State(States({}));
  EXPECT_TRUE(watch.Take().empty()) << "nothing may go out before done";
  EXPECT_FALSE(toplevel.Listed());

  toplevel.Done();
  const std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  const Message& m = got[0];
  EXPECT_EQ(BoolField(m, os::WINDOW_FIELD_REGISTERED), true);
  EXPECT_EQ(StringField(m, os::WINDOW_FIELD_ID), "wl-7");
  EXPECT_EQ(StringField(m, os::WINDOW_FIELD_TITLE), "Terminal");
  EXPECT_EQ(StringField(m, os::WINDOW_FIELD_APPLICATION), "foot");
  EXPECT_EQ(Int64Field(m, os::WINDOW_FIELD_TARGET), toplevel.Port());
  EXPECT_EQ(Int64Field(m, os::WINDOW_FIELD_DESKTOP_MASK), os::wayland::ONE_DESKTOP_MASK);
  EXPECT_EQ(BoolField(m, os::WINDOW_FIELD_MINIMIZED), false);
  // No icon was found for "foot", so the registration carries no handle and says the icon has not
  // changed.
  EXPECT_EQ(Int64Field(m, os::WINDOW_FIELD_ICON_HANDLE), std::nullopt);
  EXPECT_EQ(BoolField(m, os::WINDOW_FIELD_ICON_CHANGED), false);
  EXPECT_EQ(BoolField(m, os::WINDOW_FIELD_ACTIVE), std::nullopt);
  EXPECT_EQ(BoolField(m, os::WINDOW_FIELD_URGENT), std::nullopt);
  EXPECT_TRUE(toplevel.Listed());
}

// The Take after the first done throws the registration away, so the single message counted later
// is the update. An update is told from a registration by the missing REGISTERED field.
TEST_F(ForeignToplevelTest, ChangesWaitForTheirDone) {
  toplevel.Title("one");
  toplevel.Done();
  watch.Take();

  toplevel.Title("two");
  toplevel.State(States({os::wayland::TOPLEVEL_STATE_MINIMIZED}));
  EXPECT_TRUE(watch.Take().empty());
  toplevel.Done();
  const std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_REGISTERED), std::nullopt);
  EXPECT_EQ(StringField(got[0], os::WINDOW_FIELD_TITLE), "two");
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_MINIMIZED), true);
}

// The outputs the toplevel entered name its monitors, once its done comes; leaving one is a change.
TEST_F(ForeignToplevelTest, OutputsEnteredAreItsMonitors) {
  // One field name holds several strings, read by index. FindString fails at the first index past
  // the last, which ends the loop, and an absent field gives an empty list.
  auto monitors = [](const Message& m) {
    std::vector<std::string> names;
    os::String name;
    for (int i = 0; m.FindString(os::WINDOW_FIELD_MONITOR, &name, i) == os::OK; ++i)
      names.push_back(name.str());
    return names;
  };
  toplevel.Title("wide");
  toplevel.Monitors({"HEADLESS-2", "HEADLESS-1"});
  EXPECT_TRUE(watch.Take().empty());
  toplevel.Done();
  std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  // The names went in as 2, 1 and come out as 1, 2: the order in which they were handed over does
  // not reach the notification.
  EXPECT_EQ(monitors(got[0]), (std::vector<std::string>{"HEADLESS-1", "HEADLESS-2"}));

  // Each call gives the whole set, not a difference, so naming HEADLESS-2 alone means that
  // HEADLESS-1 was left.
  toplevel.Monitors({"HEADLESS-2"});
  toplevel.Done();
  got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(monitors(got[0]), std::vector<std::string>{"HEADLESS-2"});
}

// Two kinds of empty batch are tried: a done with no events before it, and one whose events repeat
// the published values. The single Take at the end covers both, so neither may publish.
TEST_F(ForeignToplevelTest, DoneWithoutChangeStaysQuiet) {
  toplevel.Title("same");
  toplevel.AppId("app");
  toplevel.Done();
  watch.Take();

  toplevel.Done();  // nothing came
  toplevel.Title("same");
  toplevel.AppId("app");
  toplevel.State(States({}));
  toplevel.Done();  // the same again
  EXPECT_TRUE(watch.Take().empty());
}

// Values are compared and sent at done, not as they arrive. The minimized state that is set and
// cleared within the batch therefore leaves no trace, and "first" is never seen.
TEST_F(ForeignToplevelTest, EventsOfOneBatchKeepTheLastValue) {
  toplevel.Title("first");
  toplevel.Title("second");
  toplevel.State(States({os::wayland::TOPLEVEL_STATE_MINIMIZED}));
  toplevel.State(States({}));
  toplevel.Done();
  const std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(StringField(got[0], os::WINDOW_FIELD_TITLE), "second");
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_MINIMIZED), false);
}

// Nobody has heard of this toplevel, so closing it must not send an unregistration either, and the
// done that follows must not register it.
TEST_F(ForeignToplevelTest, ClosedBeforeTheFirstDonePublishesNothing) {
  toplevel.Title("short-lived");
  toplevel.AppId("app");
  toplevel.Closed();
  toplevel.Done();
  EXPECT_TRUE(watch.Take().empty());
  EXPECT_FALSE(toplevel.Listed());
}

// Closing takes effect at once, without a done, and drops the unfinished batch: the unregistration
// carries the id but no title. The later title, done and second close must add nothing, which the
// count of one checks.
TEST_F(ForeignToplevelTest, ClosedUnregistersAndEndsTheToplevel) {
  toplevel.Title("t");
  toplevel.Done();
  watch.Take();

  toplevel.Title("in a batch that never completes");
  toplevel.Closed();
  toplevel.Title("after closed");
  toplevel.Done();
  toplevel.Closed();
  const std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 1u) << "one unregistration, and nothing after it";
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_UNREGISTERED), true);
  EXPECT_EQ(StringField(got[0], os::WINDOW_FIELD_ID), "wl-7");
  EXPECT_EQ(StringField(got[0], os::WINDOW_FIELD_TITLE), std::nullopt);
  EXPECT_FALSE(toplevel.Listed());
}

// The port is open while the toplevel lives, even with no title or app_id set. After Closed a send
// fails with ERR_NOT_FOUND, and the sink's list still holding FIRST alone shows that SECOND was
// not delivered on the way.
TEST_F(ForeignToplevelTest, PortCarriesRequestsUntilClosed) {
  // The port passes on any code; which ones mean something is the sink's business.
  constexpr int FIRST = 1, SECOND = 2;
  toplevel.Done();
  EXPECT_EQ(os::Messenger(toplevel.Port()).SendMessage(FIRST), os::OK);
  toplevel.Closed();
  EXPECT_EQ(os::Messenger(toplevel.Port()).SendMessage(SECOND), os::ERR_NOT_FOUND);
  EXPECT_EQ(requests->codes, std::vector<int>{FIRST});
}

// One state array and what it has to yield. `active` false stands for an absent ACTIVE field,
// while `minimized` false stands for a field that is present and false.
struct StateCase {
  const char* what;
  std::vector<uint8_t> bytes;
  bool minimized;
  bool active;
};

// The array is read in whole 32-bit words. {2, 1} takes 8 bytes; cut to 6 it leaves the word 2 and
// half of the next, so the window is active but not minimized. {1} cut to 3 bytes holds no whole
// word and sets nothing.
TEST_F(ForeignToplevelTest, StatesFromTheArray) {
  auto words = [](std::vector<uint32_t> w) { return States(std::move(w)); };
  auto cut = [](std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
  };
  const StateCase cases[] = {
      {"empty", {}, false, false},
      {"minimized", words({1}), true, false},
      {"activated", words({2}), false, true},
      {"maximized and fullscreen", words({0, 3}), false, false},
      {"minimized among others", words({0, 3, 1}), true, false},
      {"unknown values", words({7, 0xffffffff}), false, false},
      {"repeated", words({1, 1, 2, 2}), true, true},
      {"trailing fragment ignored", cut(words({2, 1}), 6), false, true},
      {"a fragment only", cut(words({1}), 3), false, false},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new toplevel for each case makes its done a first one, which publishes even when no state
    // is set. It is destroyed without being closed; a notification sent by that would spoil the
    // count of one in the next round.
    ForeignToplevel t("t", requests, Finder());
    t.State(c.bytes);
    t.Done();
    const std::vector<Message> got = watch.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_MINIMIZED), c.minimized);
    EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_ACTIVE),
              c.active ? std::optional(true) : std::nullopt);
  }
}

// An array replaces the one before it rather than adding to it, so a state that is missing has
// ended. ACTIVE is in the update although it did not change.
TEST_F(ForeignToplevelTest, StateLeftOutOfALaterArrayIsCleared) {
  toplevel.State(
      States({os::wayland::TOPLEVEL_STATE_MINIMIZED, os::wayland::TOPLEVEL_STATE_ACTIVATED}));
  toplevel.Done();
  watch.Take();
  toplevel.State(States({os::wayland::TOPLEVEL_STATE_ACTIVATED}));
  toplevel.Done();
  const std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_MINIMIZED), false);
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_ACTIVE), true);
}

// `bytes` is the text as it comes from the compositor, `text` what has to be published for it.
struct TextCase {
  const char* what;
  std::string bytes;
  std::string text;
};

// Each byte that is not part of valid UTF-8 becomes a U+FFFD of its own (EF BF BD): the cut E2 82
// gives two, the surrogate ED A0 80 three. A control character becomes one space, whether it takes
// one byte or, like C2 85, two. The two at the end of "three" therefore leave two spaces, which
// are not trimmed.
TEST_F(ForeignToplevelTest, HostileTitlesAndAppIdsBecomeSafeText) {
  const std::string big(1 << 20, 'x');
  // Some literals are split in two because a hex escape takes in every hex digit after it: "\xffb"
  // would be read as one oversized escape, since b is a digit.
  const TextCase cases[] = {
      {"plain", "Files", "Files"},
      {"stray byte",
       "a\xff"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"cut sequence", "\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"control characters", "one\ttwo\nthree\x1b\x7f", "one two three  "},
      {"C1 control", "a\xC2\x85z", "a z"},
      {"1 MiB", big, big.substr(0, os::registry::MAX_TEXT_BYTES)},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    ForeignToplevel t("t", requests, Finder());
    // Title and app_id get the same bytes, so one expected text checks that both go through the
    // same cleaning.
    t.Title(c.bytes);
    t.AppId(c.bytes);
    t.Done();
    const std::vector<Message> got = watch.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(StringField(got[0], os::WINDOW_FIELD_TITLE), c.text);
    EXPECT_EQ(StringField(got[0], os::WINDOW_FIELD_APPLICATION), c.text);
  }
}

// The leading x moves every é to an odd offset, so an even cap would keep only its first byte.
// With a cap of 8, say, x and three é make 7 bytes and the fourth would end at 9, so the text has
// to stop at 7, one below the cap.
TEST_F(ForeignToplevelTest, LongTitleIsCutAtACharacterBoundary) {
  std::string title;
  while (title.size() < (1 << 20)) title += "\xC3\xA9";  // é, two bytes
  toplevel.Title("x" + title);                           // odd: the cap falls inside an é
  toplevel.Done();
  const std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  const std::string shown = StringField(got[0], os::WINDOW_FIELD_TITLE).value_or("");
  EXPECT_EQ(shown.size(), os::registry::MAX_TEXT_BYTES - 1);
  // The size alone would not show that the kept bytes are the beginning of the title, unaltered.
  EXPECT_EQ(shown, ("x" + title).substr(0, os::registry::MAX_TEXT_BYTES - 1));
}

// Four batches follow one toplevel's icon: found, untouched, replaced by another, and replaced by
// a blank. A handle is sent only along with ICON_CHANGED true; without it the receiver keeps the
// icon it has.
TEST_F(ForeignToplevelTest, IconFromTheAppIdAndItsChanges) {
  icons["editor"] = SolidIcon(0xff112233);
  icons["viewer"] = SolidIcon(0xff445566);
  toplevel.AppId("editor");
  toplevel.Done();
  std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_ICON_CHANGED), true);
  const std::optional<int64_t> first = Int64Field(got[0], os::WINDOW_FIELD_ICON_HANDLE);
  ASSERT_TRUE(first);
  {
    const os::Bitmap bitmap(static_cast<int>(*first));
    EXPECT_EQ(bitmap.GetSize(), os::IPoint(2, 2));
    uint32_t pixel;
    // Copying the bytes reads the pixel without assuming anything about the raster's type or
    // alignment. The first pixel is enough, as all four are equal.
    std::memcpy(&pixel, bitmap.LockRaster(), sizeof(pixel));
    EXPECT_EQ(pixel, 0xff112233u);
  }

  toplevel.Title("a title, the same icon");
  toplevel.Done();
  got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_ICON_CHANGED), false);
  EXPECT_EQ(Int64Field(got[0], os::WINDOW_FIELD_ICON_HANDLE), std::nullopt);

  toplevel.AppId("viewer");
  toplevel.Done();
  got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_ICON_CHANGED), true);
  ASSERT_TRUE(Int64Field(got[0], os::WINDOW_FIELD_ICON_HANDLE));
  // The new icon comes under another handle, so a receiver that compares handles sees the change
  // too.
  EXPECT_NE(Int64Field(got[0], os::WINDOW_FIELD_ICON_HANDLE), first);

  // An app_id without an icon: a transparent one replaces the last, so none stays on show.
  toplevel.AppId("unknown");
  toplevel.Done();
  got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_ICON_CHANGED), true);
  const std::optional<int64_t> blank = Int64Field(got[0], os::WINDOW_FIELD_ICON_HANDLE);
  ASSERT_TRUE(blank);
  const os::Bitmap bitmap(static_cast<int>(*blank));
  const auto* raster = reinterpret_cast<const uint32_t*>(bitmap.LockRaster());
  // A zero word has zero alpha as well, so the pixel draws nothing.
  EXPECT_EQ(raster[0], 0u);
}

TEST_F(ForeignToplevelTest, AnEmptyAppIdIsLookedUpTooAndAWindowWithoutATitleGoesByItsAppId) {
  // The finder is asked whatever the app_id, an empty one too: the backend's finder then gives
  // a generic icon, so that every window shows one.
  toplevel.Title("no app_id");
  toplevel.Done();
  // The title is emptied in the same batch that sets the app_id, so the update has to fall back to
  // the new app_id, "named", and not to the empty one it had before.
  toplevel.AppId("named");
  toplevel.Title("");
  toplevel.Done();
  // The first entry is there although AppId was not called before the first done.
  EXPECT_EQ(asked, (std::vector<std::string>{"", "named"}));
  const std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 2u);
  os::String title;
  EXPECT_EQ(got[0].FindString(os::WINDOW_FIELD_TITLE, &title), os::OK);
  EXPECT_EQ(title, "no app_id");
  EXPECT_EQ(got[1].FindString(os::WINDOW_FIELD_TITLE, &title), os::OK);
  EXPECT_EQ(title, "named");
}

// The fixture is not used here, since its watch would hear the first registration. The toplevel
// also does without a finder: a null one is passed.
TEST(ForeignToplevelReannounce, RegistrationThatReachedNobodyIsPublishedAgain) {
  ForeignToplevel toplevel("wl-1", std::make_shared<CodeSink>(), nullptr);
  toplevel.Title("before anyone listened");
  toplevel.Done();
  RegistryWatch watch;
  toplevel.Title("changed while unheard");
  // The watch listens by now, but it never heard the registration, so this done only updates what
  // the toplevel remembers. Reannounce then sends a whole registration with the newest title, not
  // the one first published.
  toplevel.Done();
  EXPECT_TRUE(watch.Take().empty()) << "no update about a window nobody knows";
  toplevel.Reannounce();
  std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(BoolField(got[0], os::WINDOW_FIELD_REGISTERED), true);
  EXPECT_EQ(StringField(got[0], os::WINDOW_FIELD_TITLE), "changed while unheard");
  toplevel.Reannounce();
  EXPECT_TRUE(watch.Take().empty()) << "a heard registration is not repeated";
}

// Ids are numbered from wl-1 in the order of Add, and that order also rules Reannounce and
// ForEach.
TEST(ToplevelListTest, NamesEachToplevelOnceAndKeepsTheirOrder) {
  os::wayland::ToplevelList list(nullptr);
  ForeignToplevel& a = list.Add(std::make_shared<CodeSink>());
  ForeignToplevel& b = list.Add(std::make_shared<CodeSink>());
  ForeignToplevel& c = list.Add(std::make_shared<CodeSink>());
  // The dones come as c, a, b on purpose: the registrations below still arrive as a, c, so it is
  // the order of adding that counts, not the order of publishing.
  for (ForeignToplevel* t : {&c, &a, &b}) t->Done();  // published before anyone listened

  RegistryWatch watch;
  // b was never heard, so removing it sends nothing: the two messages counted below are the
  // registrations of a and c. The reference b must not be used from here on.
  list.Remove(b);
  list.Reannounce();
  std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(StringField(got[0], os::WINDOW_FIELD_ID), "wl-1");
  EXPECT_EQ(StringField(got[1], os::WINDOW_FIELD_ID), "wl-3");

  ForeignToplevel& d = list.Add(std::make_shared<CodeSink>());
  d.Done();
  got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(StringField(got[0], os::WINDOW_FIELD_ID), "wl-4") << "ids are never reused";

  std::vector<int> ports;
  list.ForEach([&](ForeignToplevel& t) { ports.push_back(t.Port()); });
  // a and c were taken before the removal and the later Add, so the list has to keep its toplevels
  // in place when it grows or shrinks; otherwise these references would dangle.
  EXPECT_EQ(ports, (std::vector<int>{a.Port(), c.Port(), d.Port()}));
}

}  // namespace
