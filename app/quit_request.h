// QuitRequest: how threads outside Tarvo's loops (a stop signal, a Tarvo that takes over the
// screen) ask Tarvo to end: the application gets the quit request the dock window would post,
// and a request that comes before the application exists is kept until it does.
//
// Thread-safe. Shared by whoever may ask; the callbacks that hold it may outlive main.
#pragma once

#include <mutex>

namespace os {
class Application;
}

class QuitRequest {
 public:
  // Posts the quit request to the attached application, or keeps it for Attach.
  void Post();
  // From now on requests go to `app`; one already made is posted at once.
  void Attach(os::Application* app);

 private:
  std::mutex m_lock;
  os::Application* m_app = nullptr;
  bool m_asked = false;
};
