// Application: the process's single application looper, whose loop runs inside Run.
#include "core/application.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "core/fatal_error.h"

namespace os {
namespace {

std::atomic<Application*> g_instance = nullptr;

}  // namespace

Application::Application(const String& signature) : Looper(signature), m_signature(signature) {
  Application* none = nullptr;
  if (!g_instance.compare_exchange_strong(none, this)) {
    throw errno_exception("an application already exists", EEXIST);
  }
  // A start-up that fails, or an error that nothing catches, ends with one clear line.
  install_fatal_error_report();
}

Application::~Application() {
  Application* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

Application* Application::GetInstance() {
  return g_instance.load();
}

int Application::Run() {
  RunLoop();
  // Windows still running would otherwise call into objects that main's return destroys.
  TerminateOthers(this);
  return static_cast<int>(::gettid());
}

}  // namespace os
