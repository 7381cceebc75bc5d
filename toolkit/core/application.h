// os::Application: the process's one application looper, whose loop runs on the thread that
// calls Run.
#pragma once

#include "core/looper.h"

namespace os {

class Application : public Looper {
 public:
  // Throws errno_exception (EEXIST) when a second application is made while one exists. The
  // application knows nothing of displays: windows open the display they need.
  explicit Application(const String& signature);
  ~Application() override;

  // The application, or null while none exists. The program normally never deletes it, so it
  // stays reachable after Run has returned.
  static Application* GetInstance();
  const String& GetSignature() const { return m_signature; }

  // Runs the application's loop on the calling thread until an M_QUIT ends it (the default
  // OkToQuit agrees), then terminates every other looper whose loop still runs (the windows) and
  // waits for them, so that main can return safely. Returns the calling thread's id.
  virtual int Run();

 private:
  String m_signature;
};

}  // namespace os
