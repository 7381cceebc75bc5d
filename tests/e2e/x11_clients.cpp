// xterms and other tarvos on an X11Session's display.
#include "x11_clients.h"

#include "x11_session.h"

namespace tarvo::test {

XtermWindow::XtermWindow(X11Session& session, const std::string& title, const std::string& instance)
    : m_session(session), m_title(title) {
  ChildOptions child;
  child.argv = {"xterm", "-name", instance, "-T", title, "-geometry", "40x10"};
  child.env = {"DISPLAY=" + session.Server().Name()};
  m_xterm = std::make_unique<ChildProcess>(child);
  const xcb_window_t window = session.X().WaitForClass(instance);
  if (window != XCB_WINDOW_NONE && session.WaitListed(window, true)) m_window = window;
}

bool XtermWindow::SetTitle(const std::string& title) {
  XClient& x = m_session.X();
  m_title = title;
  x.SelectInput(m_window, XCB_EVENT_MASK_PROPERTY_CHANGE);
  // As the program would set it. A window manager that publishes the title it shows takes it up
  // in its own time, and that is the title taskbars show.
  x.SetProperty8(m_window, "_NET_WM_NAME", x.Atom("UTF8_STRING"), title);
  return x.WaitUntil([&] {
    const std::optional<std::string> shown = x.PropertyBytes(m_window, "_NET_WM_VISIBLE_NAME");
    return !shown || *shown == title;
  });
}

bool XtermWindow::End() {
  m_xterm.reset();  // xterm closes its window as it ends
  return m_session.WaitListed(m_window, false);
}

bool XtermWindow::WaitClosed() {
  return m_session.WaitListed(m_window, false) && m_xterm->WaitExit(WATCHDOG).has_value();
}

OtherX11Tarvo::OtherX11Tarvo(XClient& x, XServer& server, const std::vector<std::string>& args,
                             const std::string& name)
    : m_x(x), m_outputPath(server.Directory() + "/" + name + ".log") {
  ChildOptions child;
  child.argv = {TARVO_BINARY};
  child.argv.insert(child.argv.end(), args.begin(), args.end());
  child.env = {"DISPLAY=" + server.Name()};
  child.outputPath = m_outputPath;
  m_process = std::make_unique<ChildProcess>(child);
}

std::string OtherX11Tarvo::Output() const {
  return read_text(m_outputPath);
}

bool OtherX11Tarvo::Sync() {
  const uint32_t pid = uint32_t(m_process->Pid());
  xcb_window_t dock = XCB_WINDOW_NONE;
  m_x.SelectInput(m_x.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  const bool found = m_x.WaitUntil([&] {
    for (xcb_window_t w : m_x.AllByClass("tarvo")) {
      if (m_x.Property32(w, "_NET_WM_PID") == std::vector<uint32_t>{pid} && m_x.IsViewable(w)) {
        dock = w;
        return true;
      }
    }
    return false;
  });
  return found && m_x.Sync(dock);
}

}  // namespace tarvo::test
