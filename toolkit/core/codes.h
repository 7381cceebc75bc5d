// Message codes that the toolkit itself gives a meaning to.
#pragma once

namespace os {

// Asks a looper to quit: its OkToQuit hook decides, and a looper that agrees ends its loop. A
// window that ends its loop closes. The application's loop ending ends Application::Run.
inline constexpr int M_QUIT = 10000030;

// Codes at and above this value are the toolkit's own (display events, sync requests); they are
// consumed by the toolkit's loopers and never reach HandleMessage.
inline constexpr int M_TOOLKIT_FIRST = 0x7f000000;

// A looper's own sync request, posted by Looper::SyncAll. The loop answers it once its queue has
// drained and its Idle hook has run; it never reaches DispatchMessage. Posted by anyone else it
// is consumed and has no effect.
inline constexpr int M_SYNC_REQUEST = M_TOOLKIT_FIRST + 0x100;

}  // namespace os
