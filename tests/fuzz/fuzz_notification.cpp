// Fuzzer for the window list's handling of registry notifications: sequences of decoded
// notifications applied to one long-lived WindowView.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "buttons/window_button.h"
#include "core/message.h"
#include "images/bitmap.h"
#include "tests/fuzz/notification_decoder.h"
#include "tests/windowlist/test_desktop.h"
#include "windowlist/registry_messages.h"
#include "windowlist/window_view.h"

namespace {

struct Fixture {
  std::unique_ptr<WindowView> pcView;
  // Shared bitmaps of several shapes under the first handles, so that small "icon_handle" values
  // import real icons as well as missing ones.
  std::vector<std::unique_ptr<os::Bitmap>> cIcons;
};

Fixture* g_pcFixture = nullptr;

bool HasButtons(const os::View& cView) {
  for (const os::View* pcChild : cView.GetChildren()) {
    if (dynamic_cast<const WindowButton*>(pcChild) != nullptr || HasButtons(*pcChild)) return true;
  }
  return false;
}

// Unregisters, once for each registration of the run, the id it registered: that removes every
// master the run added, so the next input starts from an empty list and the list cannot grow
// from run to run. The row must then be empty.
void Clear(WindowView& cView, const std::vector<os::String>& cRegistered) {
  for (const os::String& cID : cRegistered) {
    os::Message cNote(1);
    cNote.AddBool("event_unregistered", true);
    cNote.AddString("id", cID);
    cView.UpdateWindowView(&cNote);
  }
  if (HasButtons(cView)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Notifications about unlisted windows print a line each; a fuzz run would drown in them.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  g_pcFixture = new Fixture;
  g_pcFixture->pcView = std::make_unique<WindowView>();
  const struct {
    int nWidth, nHeight;
    os::color_space eSpace;
  } asIcons[] = {{24, 24, os::CS_RGB32},
                 {1, 1, os::CS_RGBA32},
                 {48, 16, os::CS_RGB32},
                 {300, 2, os::CS_RGBA32},
                 {16, 16, os::CS_RGBA32}};
  for (const auto& sIcon : asIcons) {
    g_pcFixture->cIcons.push_back(
        std::make_unique<os::Bitmap>(sIcon.nWidth, sIcon.nHeight, sIcon.eSpace, os::BITMAP_SHARED));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  WindowView& cView = *g_pcFixture->pcView;
  // The first byte picks the active desktop, so that desktop masks show some windows and hide
  // others.
  SetTestDesktop(nSize > 0 ? pData[0] % 33 : 0);
  std::vector<os::Message> cNotes = decode_notifications({pData, nSize});
  std::vector<os::String> cRegistered;
  for (os::Message& cNote : cNotes) {
    if (GetNotificationKind(cNote) == NotificationKind::Registration) {
      os::String cID;
      cNote.FindString("id", &cID, 0);
      cRegistered.push_back(cID);
    }
    cView.UpdateWindowView(&cNote);
    // Every few notifications a desktop switch rebuilds the row from the list alone.
    if (cNote.CountNames() % 4 == 3) cView.UpdateWindowView();
  }
  Clear(cView, cRegistered);
  return 0;
}
