// wl_sync: waits until a display's sync socket (OS_DISPLAY_SYNC_SOCKET) appears and answers one
// sync request, for scripts that need to know when the program has painted what it was told.
//
//   wl_sync PATH      status 0 once answered, 1 when the socket never appeared or did not answer
#include <cstdio>
#include <exception>

#include "sync_client.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wl_sync SOCKET-PATH\n");
    return 2;
  }
  try {
    tarvo::SyncClient sync(argv[1]);
    return sync.Sync() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wl_sync: %s\n", e.what());
    return 1;
  }
}
