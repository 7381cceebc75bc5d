// Sending a request to another application's window.
#pragma once

#include "core/messenger.h"

// Sends the bare request `nCode` (no fields, no reply awaited) to the window behind `nPort`. The
// result is not looked at: a window that is gone, or a port that designates none, gets nothing.
inline void SendWindowRequest(int nPort, int nCode) {
  os::Messenger(nPort).SendMessage(nCode, nullptr);
}
