// The window list's hot paths with 10, 100 and 1000 listed windows: one registry notification's
// full handling (row rebuild included) and a desktop switch's rebuild.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "images/bitmap.h"
#include "tests/windowlist/notification.h"
#include "tests/windowlist/test_desktop.h"
#include "windowlist/window_view.h"

namespace {

// A window list of `nWindows` windows with 24 x 24 icons, all on desktops 0 and 1.
class ListedWindows {
 public:
  explicit ListedWindows(int nWindows) : m_cIcon(24, 24, os::CS_RGBA32, os::BITMAP_SHARED) {
    auto* pnPixels = reinterpret_cast<uint32_t*>(m_cIcon.LockRaster());
    for (int i = 0; i < 24 * 24; ++i) pnPixels[i] = 0xFF000000u | uint32_t(i * 2731);
    SetTestDesktop(0);
    for (int i = 0; i < nWindows; ++i) {
      const std::string cID = "window-" + std::to_string(i);
      os::Message cNote(Note()
                            .Registered()
                            .Id(cID.c_str())
                            .Title(cID.c_str())
                            .Target(1000 + i)
                            .Mask(0b11)
                            .Icon(IconHandle()));
      cView.UpdateWindowView(&cNote);
    }
  }
  int IconHandle() const { return m_cIcon.GetHandle(); }

  WindowView cView;

 private:
  os::Bitmap m_cIcon;
};

// An update of the last listed window (the longest lookup) with every field a registry sends.
void BM_Notification(benchmark::State& cState) {
  const int nWindows = int(cState.range(0));
  ListedWindows cList(nWindows);
  const std::string cID = "window-" + std::to_string(nWindows - 1);
  bool bMinimized = false;
  for (auto _ : cState) {
    bMinimized = !bMinimized;
    os::Message cNote(Note()
                          .Id(cID.c_str())
                          .Title(bMinimized ? "minimized" : "shown")
                          .Mask(0b11)
                          .Minimized(bMinimized)
                          .Icon(cList.IconHandle())
                          .IconChanged(true));
    cList.cView.UpdateWindowView(&cNote);
  }
  cState.SetItemsProcessed(cState.iterations());
}

void BM_DesktopSwitch(benchmark::State& cState) {
  ListedWindows cList(int(cState.range(0)));
  int nDesktop = 0;
  for (auto _ : cState) {
    nDesktop ^= 1;
    SetTestDesktop(nDesktop);
    cList.cView.UpdateWindowView();
  }
  cState.SetItemsProcessed(cState.iterations());
}

BENCHMARK(BM_Notification)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DesktopSwitch)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
