// QuitRequest: a quit for the application, now or once it exists.
#include "app/quit_request.h"

#include "core/application.h"
#include "core/codes.h"

void QuitRequest::Post() {
  std::lock_guard hold(m_lock);
  m_asked = true;
  // An application whose loop has ended refuses the post; it is ending anyway.
  if (m_app) m_app->PostMessage(os::M_QUIT);
}

void QuitRequest::Attach(os::Application* app) {
  std::lock_guard hold(m_lock);
  m_app = app;
  if (m_asked) m_app->PostMessage(os::M_QUIT);
}
