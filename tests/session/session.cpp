// What every kind of session does alike.
#include "session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "dock_colours.h"

namespace tarvo::test {

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Session::Output() const {
  return read_text(outputPath);
}

// A failure recorded here does not stop the test, so callers must check for null before using the
// window.
std::unique_ptr<ClientWindow> Session::OpenClient(const std::string& title) {
  std::unique_ptr<ClientWindow> window = NewClient(title);
  if (!window) {
    ADD_FAILURE() << "the client window titled \"" << title << "\" did not appear";
    return nullptr;
  }
  // New windows get the focus, maybe some time after they are listed.
  if (!WaitActive(*window)) {
    ADD_FAILURE() << "the client window titled \"" << title << "\" never got the focus";
    return nullptr;
  }
  return window;
}

// Only std::runtime_error from SetScreenSize becomes a test failure; other exceptions pass through
// to the caller.
bool Session::Resize(int width, int height) {
  try {
    SetScreenSize(width, height);
  } catch (const std::runtime_error& e) {
    ADD_FAILURE() << e.what();
    return false;
  }
  return true;
}

Pixels Session::Strip() {
  const std::optional<Pixels> screen = Screen();
  if (!screen) return {};
  // On a screen 768 rows high this takes rows 737 to 767. A screen lower than the strip gives a
  // negative first row, and Crop fills the rows above the screen with 0.
  return screen->Crop({0, screen->height - DOCK_HEIGHT, screen->width, DOCK_HEIGHT});
}

}  // namespace tarvo::test
