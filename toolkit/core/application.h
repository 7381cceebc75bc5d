// os::Application: the process's one application looper, whose loop runs on the thread that
// calls Run.
#pragma once

#include "core/looper.h"

namespace os {

class Application : public Looper {
 public:
  // Opens the display (see display/display.h) if none is open yet. Throws errno_exception when a
  // second application is made while one exists.
  explicit Application(const String& signature);
  ~Application() override;

  static Application* GetInstance();
  const String& GetSignature() const { return m_signature; }

  // Runs the application's loop on the calling thread until an M_QUIT ends it, then closes the
  // windows that are still open and waits for their loops. Returns the calling thread's id.
  virtual int Run();

 private:
  String m_signature;
};

}  // namespace os
