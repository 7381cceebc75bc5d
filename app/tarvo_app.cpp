// TarvoApp: start-up of the dock windows, one for each monitor, and their lives as monitors come
// and go.
#include "app/tarvo_app.h"

#include <algorithm>

#include "app/app_messages.h"
#include "app/app_window.h"
#include "core/message.h"
#include "platform/desktop.h"

std::mutex TarvoApp::s_cLock;
std::vector<AppWindow*> TarvoApp::s_cStrips;

TarvoApp::TarvoApp() : TarvoApp(StripChoice()) {}

TarvoApp::TarvoApp(const StripChoice& cChoice)
    : os::Application("application/x-Tarvo"), m_cChoice(cChoice) {
  // Watched before the first look, so that no change slips in between.
  os::Desktop::WatchMonitors(GetPort(), MSG_MONITORS_CHANGED);
  _PlaceStrips();
}

// The windows are the toolkit's after the loop ends: they are not deleted here, only forgotten.
TarvoApp::~TarvoApp() {
  std::lock_guard<std::mutex> cHold(s_cLock);
  s_cStrips.clear();
}

void TarvoApp::HandleMessage(os::Message* pcMessage) {
  if (pcMessage->GetCode() == MSG_MONITORS_CHANGED) {
    _PlaceStrips();
  } else {
    os::Application::HandleMessage(pcMessage);
  }
}

void TarvoApp::_PlaceStrips() {
  std::vector<os::String> cWanted;
  for (const os::MonitorInfo& cInfo : os::Desktop().GetMonitors()) {
    if (m_cChoice.output.empty() || cInfo.name == m_cChoice.output) cWanted.push_back(cInfo.name);
  }
  std::vector<AppWindow*> cGone;
  std::vector<AppWindow*> cKept;
  {
    std::lock_guard<std::mutex> cHold(s_cLock);
    for (AppWindow* pcStrip : s_cStrips) {
      const bool bWanted =
          std::find(cWanted.begin(), cWanted.end(), pcStrip->GetMonitor()) != cWanted.end();
      (bWanted ? cKept : cGone).push_back(pcStrip);
    }
  }
  // A strip leaves the list only once its loop has ended: until then the loop may ask for it.
  for (AppWindow* pcStrip : cGone) {
    pcStrip->Terminate();
    {
      std::lock_guard<std::mutex> cHold(s_cLock);
      std::erase(s_cStrips, pcStrip);
    }
    delete pcStrip;
  }
  for (AppWindow* pcStrip : cKept) pcStrip->PostMessage(MSG_MONITORS_CHANGED);
  for (const os::String& cName : cWanted) {
    const bool bKept = std::any_of(cKept.begin(), cKept.end(), [&](AppWindow* pcStrip) {
      return pcStrip->GetMonitor() == cName;
    });
    if (bKept) continue;
    AppWindow* pcWindow = new AppWindow(cName, m_cChoice.allWindows);
    // Listed before Show, so that everything the window's loop runs can reach it.
    {
      std::lock_guard<std::mutex> cHold(s_cLock);
      s_cStrips.push_back(pcWindow);
    }
    pcWindow->Show(true);
    pcWindow->MakeFocus(true);
  }
  // In the order of the monitors.
  std::lock_guard<std::mutex> cHold(s_cLock);
  std::vector<AppWindow*> cOrdered;
  for (const os::String& cName : cWanted) {
    for (AppWindow* pcStrip : s_cStrips) {
      if (pcStrip->GetMonitor() == cName) cOrdered.push_back(pcStrip);
    }
  }
  s_cStrips = std::move(cOrdered);
}

AppWindow* TarvoApp::GetAppWindow() {
  std::lock_guard<std::mutex> cHold(s_cLock);
  for (AppWindow* pcStrip : s_cStrips) {
    if (pcStrip->IsLoopThread()) return pcStrip;
  }
  return s_cStrips.empty() ? nullptr : s_cStrips.front();
}

std::vector<AppWindow*> TarvoApp::GetAppWindows() {
  std::lock_guard<std::mutex> cHold(s_cLock);
  return s_cStrips;
}
