// Message codes that the toolkit itself gives a meaning to.
#pragma once

namespace os {

// Asks a looper to quit: its OkToQuit hook decides, and a looper that agrees ends its loop. A
// window that ends its loop closes. The application's loop ending ends Application::Run.
inline constexpr int M_QUIT = 10000030;

// Codes at and above this value are the toolkit's own (display events, sync requests); they are
// consumed by the toolkit's loopers and never reach HandleMessage.
inline constexpr int M_TOOLKIT_FIRST = 0x7f000000;

}  // namespace os
