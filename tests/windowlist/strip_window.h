// A stand-in for the dock window in the window list's tests: a strip at the bottom of the headless
// screen whose only view is the window list on the dock's background, fed with the registry's
// notifications and brought up to date on every desktop switch. Its loop can be held, so that a
// test queues a burst before any of it is handled.
#pragma once

#include <chrono>
#include <future>
#include <vector>

#include "backends/headless/port_recorder.h"
#include "gui/window.h"
#include "platform/event.h"
#include "platform/window_notification.h"
#include "windowlist/window_view.h"

class StripWindow : public os::Window {
 public:
  StripWindow();
  ~StripWindow() override;

  void HandleMessage(os::Message* pcMessage) override;
  void DesktopActivated(int nDesktop, bool bActive) override;

  // Returns once the strip's loop waits; everything posted until Release queues up behind.
  void Hold();
  void Release();

  WindowView* pcView;
  os::Event cEvent;

 private:
  std::promise<void> m_cHeld;
  std::promise<void> m_cRelease;
};

// A registry entry with the fields the tests set.
os::RegistryEntry Client(const char* pzId, const char* pzTitle, int nPort, int64_t nMask);

// The middle of a row button, on the screen.
os::Point ScreenMiddle(const os::View* pcButton);

// The codes of the requests a window's port received, but for the icon geometry that the row
// tells every window of its own accord.
std::vector<int> Requests(const os::headless::PortRecorder& cPort);
// Waits until the port has received `nCount` such requests; false when `nTimeoutMs` passed first.
bool WaitForRequests(const os::headless::PortRecorder& cPort, size_t nCount, int nTimeoutMs);
