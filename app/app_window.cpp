// AppWindow: construction, placement, desktop switches and message dispatch of the dock.
#include "app/app_window.h"

#include <errno.h>

#include <cstdio>
#include <memory>

#include "app/app_messages.h"
#include "app/load_image.h"
#include "background/dock_view.h"
#include "core/application.h"
#include "core/codes.h"
#include "core/status.h"
#include "gui/image_button.h"
#include "gui/layout_linear.h"
#include "gui/separator.h"
#include "platform/desktop.h"
#include "platform/event.h"
#include "platform/registrar_manager.h"
#include "platform/window_notification.h"
#include "windowlist/window_view.h"

namespace {

constexpr int DOCK_HEIGHT = 31;
constexpr const char* DESKTOP_ICON = "desktop.png";
// The dock's children keep their place at the top left; the layout gives them their frames.
constexpr uint32_t CHILD_RESIZE_MASK = os::CF_FOLLOW_LEFT | os::CF_FOLLOW_TOP;
constexpr uint32_t DESKTOP_BUTTON_FLAGS =
    os::VF_FULL_UPDATE_ON_RESIZE | os::VF_WILL_DRAW | os::VF_TRANSPARENT;
constexpr uint32_t SEPARATOR_FLAGS =
    os::VF_FULL_UPDATE_ON_RESIZE | os::VF_WILL_DRAW | os::VF_TRANSPARENT | os::VF_FOCUS_ON_CLICK;

}  // namespace

class AppWindow::_Private {
 public:
  _Private() {
    pcRegistrar = nullptr;
    try {
      pcRegistrar = os::RegistrarManager::Get();
    } catch (...) {
      // Without a registrar the dock still works; nothing reads the manager afterwards.
    }
    pcDesktop = new os::Desktop(os::ACTIVE_DESKTOP);
  }

  // The dock owns its desktop handle, event and registrar reference; they go with the window.
  ~_Private() {
    delete pcEvent;
    delete pcDesktop;
    if (pcRegistrar != nullptr) pcRegistrar->Put();
  }

  // The bottom 31 rows of the strip's monitor, across its full width, or of the active desktop's
  // screen for a strip of no monitor (or one whose monitor has gone, until its strip goes too).
  // Asked afresh each time, so a switch to a desktop of another size or a monitor that changed
  // moves the strip.
  os::Rect _GetDockFrame() {
    if (pcDesktop == nullptr) return os::Rect(0, 0, 0, 0);
    if (!cMonitor.empty()) {
      for (const os::MonitorInfo& cInfo : pcDesktop->GetMonitors()) {
        if (cInfo.name != cMonitor) continue;
        return os::Rect(cInfo.frame.left, cInfo.frame.bottom - float(DOCK_HEIGHT - 1),
                        cInfo.frame.right, cInfo.frame.bottom);
      }
    }
    const os::IPoint cResolution = pcDesktop->GetResolution();
    return os::Rect(0, float(cResolution.y - DOCK_HEIGHT), float(cResolution.x - 1),
                    float(cResolution.y - 1));
  }

  os::String cMonitor;
  os::Desktop* pcDesktop = nullptr;
  os::RegistrarManager* pcRegistrar = nullptr;
  os::ImageButton* pcDesktopButton = nullptr;
  os::Separator* pcSeparator = nullptr;
  WindowView* pcWindowView = nullptr;
  os::Event* pcEvent = nullptr;
};

AppWindow::AppWindow() : AppWindow(os::String(), true) {}

AppWindow::AppWindow(const os::String& cMonitor, bool bAllWindows)
    : os::Window(os::Rect(), "tarvo_win", "Tarvo", os::WND_DOCK, os::ALL_DESKTOPS, cMonitor) {
  m = new _Private();
  m->cMonitor = cMonitor;
  try {
    os::HLayoutNode* pcRootNode = new os::HLayoutNode("pcRootNode", 1.0f, nullptr, nullptr);
    // The background is made with the bounds the window has before it is placed; it follows every
    // later change of the frame by its resize mask.
    DockView* pcRootView =
        new DockView(GetBounds(), "pcRootView", pcRootNode, os::CF_FOLLOW_ALL, os::VF_TRANSPARENT);
    AddChild(pcRootView, false);

    std::unique_ptr<os::Message> pcMinimizeAll(new os::Message(MSG_MINIMIZE_ALL));
    os::BitmapImage* pcIcon = LoadImage(DESKTOP_ICON, GetScale());
    // Held here until the layout takes them, so that a failure on the way releases them.
    std::unique_ptr<os::ImageButton> pcDesktopButton(new os::ImageButton(
        os::Rect(), "desktop_button", "", pcMinimizeAll.release(), pcIcon, os::IB_TEXT_BOTTOM,
        false, false, false, CHILD_RESIZE_MASK, DESKTOP_BUTTON_FLAGS));
    std::unique_ptr<os::Separator> pcSeparator(new os::Separator(
        os::Rect(), "", os::SEPARATOR_VERTICAL, CHILD_RESIZE_MASK, SEPARATOR_FLAGS));
    std::unique_ptr<WindowView> pcWindowView(new WindowView());
    pcWindowView->SetMonitor(cMonitor, bAllWindows);

    pcRootNode->AddChild(m->pcDesktopButton = pcDesktopButton.release(), 0.0f);
    pcRootNode->AddChild(m->pcSeparator = pcSeparator.release(), 0.0f);
    pcRootNode->AddChild(m->pcWindowView = pcWindowView.release(), 1.0f);

    SetFrame(m->_GetDockFrame(), true);
    pcRootView->InvalidateLayout();

    m->pcEvent = new os::Event();
    m->pcEvent->SetToRemote(os::WINDOW_REGISTRY_EVENT, -1);
    m->pcEvent->SetMonitorEnabled(true, this, MSG_WINDOW_EVENT);
  } catch (...) {
    // Views already added go with the window's view tree; the record goes here.
    delete m;
    throw;
  }
}

AppWindow::~AppWindow() {
  // A strip whose monitor went is deleted while its loop may still run; the loop uses the record.
  if (!IsLoopThread()) Terminate();
  delete m;
}

const os::String& AppWindow::GetMonitor() const {
  return m->cMonitor;
}

int AppWindow::GetDesktop() {
  return m->pcDesktop->GetDesktop();
}

void AppWindow::DesktopActivated(int /*nDesktop*/, bool /*bActive*/) {
  if (m->pcDesktop != nullptr) delete m->pcDesktop;
  m->pcDesktop = new os::Desktop(os::ACTIVE_DESKTOP);
  SetFrame(m->_GetDockFrame(), true);
  m->pcWindowView->UpdateWindowView();
}

void AppWindow::ScaleChanged(double fScale) {
  os::BitmapImage* pcIcon = m->pcDesktopButton->GetImage();
  if (pcIcon == nullptr) return;
  try {
    LoadFinerPicture(*pcIcon, DESKTOP_ICON, fScale);
  } catch (const os::errno_exception& e) {
    // The picture it has is drawn enlarged or reduced instead.
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, e.what());
  }
}

void AppWindow::HandleMessage(os::Message* pcMessage) {
  switch (pcMessage->GetCode()) {
    case MSG_MINIMIZE_ALL:
      m->pcDesktop->MinimizeAll();
      break;
    case MSG_WINDOW_EVENT:
      m->pcWindowView->UpdateWindowView(pcMessage);
      break;
    case MSG_MONITORS_CHANGED:
      SetFrame(m->_GetDockFrame(), true);
      // The row's buttons moved with the strip: their windows are told where they are now.
      m->pcWindowView->UpdateWindowView();
      break;
    default:
      os::Window::HandleMessage(pcMessage);
      break;
  }
}

bool AppWindow::OkToQuit() {
  os::Application::GetInstance()->PostMessage(os::M_QUIT);
  return true;
}
