// The window list tests' stand-in for the dock window.
#include "tests/windowlist/strip_window.h"

#include "background/dock_view.h"
#include "platform/window_requests.h"
#include "tests/windowlist/test_desktop.h"

namespace {

// Runs a WindowView inside a real window: registry notifications arrive as MSG_WINDOW_EVENT and go
// on to the view, and a desktop switch refreshes it. Hold and Release bracket a time in which the
// loop is blocked, with one promise signalling each way; the watchdog bounds both waits. The free
// functions build registry entries and read what a port recorded.
constexpr int MSG_WINDOW_EVENT = 1;
constexpr int MSG_HOLD = 4711;
constexpr std::chrono::seconds HOLD_WATCHDOG(10);

}  // namespace

StripWindow::StripWindow()
    : os::Window(os::Rect(0, 737, 1023, 767), "strip", "Strip", os::WND_DOCK, os::ALL_DESKTOPS) {
  auto* pcBackground = new DockView(GetBounds(), "background", nullptr, os::CF_FOLLOW_ALL, 0);
  AddChild(pcBackground, false);
  pcView = new WindowView();
  pcBackground->AddChild(pcView, false);
  pcView->SetFrame(os::Rect(0, 0, 1023, 30));
  cEvent.SetToRemote(os::WINDOW_REGISTRY_EVENT, -1);
  // Enabled last, once pcView exists for the notifications that HandleMessage passes on.
  cEvent.SetMonitorEnabled(true, this, MSG_WINDOW_EVENT);
}

StripWindow::~StripWindow() {
  // Runs while the view pointer, event and promises that HandleMessage uses still exist, as
  // members are destroyed after this body.
  Terminate();
}

void StripWindow::HandleMessage(os::Message* pcMessage) {
  if (pcMessage->GetCode() == MSG_WINDOW_EVENT) {
    pcView->UpdateWindowView(pcMessage);
  } else if (pcMessage->GetCode() == MSG_HOLD) {
    m_cHeld.set_value();
    m_cRelease.get_future().wait_for(HOLD_WATCHDOG);
  } else {
    os::Window::HandleMessage(pcMessage);
  }
}

void StripWindow::DesktopActivated(int nDesktop, bool /*bActive*/) {
  // The number must change first, or the row would be rebuilt for the old desktop.
  SetTestDesktop(nDesktop);
  pcView->UpdateWindowView();
}

void StripWindow::Hold() {
  // A promise can be fulfilled, and its future taken, only once, so each Hold needs a fresh pair,
  // in place before the message is posted.
  m_cHeld = std::promise<void>();
  m_cRelease = std::promise<void>();
  std::future<void> cHeld = m_cHeld.get_future();
  PostMessage(MSG_HOLD);
  cHeld.wait_for(HOLD_WATCHDOG);
}

void StripWindow::Release() {
  m_cRelease.set_value();
}

os::RegistryEntry Client(const char* pzId, const char* pzTitle, int nPort, int64_t nMask) {
  os::RegistryEntry cEntry;
  cEntry.id = pzId;
  cEntry.title = pzTitle;
  cEntry.target = nPort;
  cEntry.desktopMask = nMask;
  return cEntry;
}

os::Point ScreenMiddle(const os::View* pcButton) {
  const os::Rect cBounds = pcButton->GetBounds();
  return pcButton->ConvertToScreen(os::Point(cBounds.right / 2, cBounds.bottom / 2));
}

std::vector<int> Requests(const os::headless::PortRecorder& cPort) {
  std::vector<int> cCodes = cPort.Codes();
  std::erase(cCodes, os::WINDOW_REQUEST_ICON_GEOMETRY);
  return cCodes;
}

bool WaitForRequests(const os::headless::PortRecorder& cPort, size_t nCount, int nTimeoutMs) {
  // Each message that arrives is waited for in turn, until enough of them are requests.
  while (Requests(cPort).size() < nCount) {
    // Counts all codes, geometry included: with two geometry messages and no request yet, it waits
    // for a third message.
    if (!cPort.WaitFor(cPort.Codes().size() + 1, nTimeoutMs)) return false;
  }
  return true;
}
