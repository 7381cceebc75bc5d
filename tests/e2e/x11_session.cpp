// Starting tarvo under Xvfb and openbox and waiting, through X, until it is up.
#include "x11_session.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarvo::test {

X11Session::X11Session(const XServerOptions& options,
                       const std::function<void(X11Session&)>& beforeTarvo,
                       const std::vector<std::string>& tarvoEnv,
                       const std::vector<std::string>& tarvoArgs)
    : m_server(std::make_unique<XServer>(options)) {
  if (options.windowManager) m_server->StartWindowManager();
  m_x = std::make_unique<XClient>(m_server->Name());
  if (beforeTarvo) beforeTarvo(*this);
  m_outputPath = m_server->Directory() + "/tarvo.log";
  ChildOptions child;
  child.argv = {TARVO_BINARY};
  child.argv.insert(child.argv.end(), tarvoArgs.begin(), tarvoArgs.end());
  child.env = {"DISPLAY=" + m_server->Name()};
  child.env.insert(child.env.end(), tarvoEnv.begin(), tarvoEnv.end());
  child.outputPath = m_outputPath;
  m_tarvo = std::make_unique<ChildProcess>(child);
  m_dock = m_x->WaitForClass("tarvo");
  if (m_dock == XCB_WINDOW_NONE) {
    throw std::runtime_error("no tarvo window appeared; its output: " + Output());
  }
  if (!Sync()) throw std::runtime_error("tarvo did not answer a sync request: " + Output());
}

X11Session::~X11Session() {
  m_tarvo.reset();
  m_x.reset();
  m_server.reset();
}

std::string X11Session::Output() const {
  std::ifstream in(m_outputPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tarvo::test
