// The window list in a running strip on the headless display, with 10 to 10 000 listed windows:
// one window's new title, handled, painted and presented; a burst of notifications (one update of
// every window) with its layout and paint; a desktop switch; all windows arriving at once, and all
// leaving at once; one more window coming and going, each taken on its own, as windows that a
// window manager maps one by one arrive.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/driver.h"
#include "images/bitmap.h"
#include "tests/windowlist/notification.h"
#include "tests/windowlist/strip_window.h"
#include "tests/windowlist/test_desktop.h"

namespace {

// The headless display with a shown strip and `nWindows` windows with 24 x 24 icons, all on
// desktops 0 and 1.
class ListedWindows {
 public:
  explicit ListedWindows(int nWindows) {
    SetTestDesktop(0);
    m_cDriver.Install();
    m_nIcon = m_cDriver.MakeIcon(24, 24, os::Color32_s(20, 120, 220));
    m_pcStrip = std::make_unique<StripWindow>();
    m_pcStrip->Show(true);
    for (int i = 0; i < nWindows; ++i) m_cIDs.push_back("window-" + std::to_string(i));
    Arrive();
  }
  ~ListedWindows() { m_pcStrip.reset(); }

  void Arrive() {
    for (size_t i = 0; i < m_cIDs.size(); ++i) {
      m_cDriver.PublishRaw(Note()
                               .Registered()
                               .Id(m_cIDs[i].c_str())
                               .Title(m_cIDs[i].c_str())
                               .Target(int64_t(1000 + i))
                               .Mask(0b11)
                               .Icon(m_nIcon));
    }
    m_cDriver.Sync();
  }
  void Leave() {
    for (const std::string& cID : m_cIDs)
      m_cDriver.PublishRaw(Note().Unregistered().Id(cID.c_str()));
    m_cDriver.Sync();
  }
  // Every window gets a new title and minimized state, as a registry sends them.
  void RetitleAll(bool bMinimized) {
    for (const std::string& cID : m_cIDs) {
      m_cDriver.PublishRaw(Note()
                               .Id(cID.c_str())
                               .Title(bMinimized ? "minimized" : "shown")
                               .Mask(0b11)
                               .Minimized(bMinimized)
                               .IconChanged(false));
    }
    m_cDriver.Sync();
  }
  // One window in the middle of the row gets a new title.
  void RetitleOne(const char* pzTitle) {
    const std::string& cID = m_cIDs[m_cIDs.size() / 2];
    m_cDriver.PublishRaw(Note().Id(cID.c_str()).Title(pzTitle).Mask(0b11).IconChanged(false));
    m_cDriver.Sync();
  }
  // One window more arrives at the end of the row, is shown, and leaves again.
  void ComeAndGo() {
    m_cDriver.PublishRaw(
        Note().Registered().Id("newcomer").Title("newcomer").Target(999).Mask(0b11).Icon(m_nIcon));
    m_cDriver.Sync();
    m_cDriver.PublishRaw(Note().Unregistered().Id("newcomer"));
    m_cDriver.Sync();
  }
  void SwitchTo(int nDesktop) {
    m_cDriver.SwitchDesktop(nDesktop);
    m_cDriver.Sync();
  }

 private:
  os::headless::Driver m_cDriver;
  int m_nIcon = -1;
  std::unique_ptr<StripWindow> m_pcStrip;
  std::vector<std::string> m_cIDs;
};

void BM_TitleChange(benchmark::State& cState) {
  ListedWindows cList(int(cState.range(0)));
  bool bOdd = false;
  for (auto _ : cState) {
    bOdd = !bOdd;
    cList.RetitleOne(bOdd ? "odd title" : "even title");
  }
  cState.SetItemsProcessed(cState.iterations());
}

void BM_BurstOfUpdates(benchmark::State& cState) {
  ListedWindows cList(int(cState.range(0)));
  bool bMinimized = false;
  for (auto _ : cState) {
    bMinimized = !bMinimized;
    cList.RetitleAll(bMinimized);
  }
  cState.SetItemsProcessed(cState.iterations() * cState.range(0));
}

void BM_OneComesAndGoes(benchmark::State& cState) {
  ListedWindows cList(int(cState.range(0)));
  for (auto _ : cState) cList.ComeAndGo();
  cState.SetItemsProcessed(cState.iterations());
}

void BM_DesktopSwitch(benchmark::State& cState) {
  ListedWindows cList(int(cState.range(0)));
  int nDesktop = 0;
  for (auto _ : cState) {
    nDesktop ^= 1;
    cList.SwitchTo(nDesktop);
  }
  cState.SetItemsProcessed(cState.iterations());
}

// n registrations or n unregistrations as one burst; the other half of the turnover, which puts
// the list back, is not timed.
void Turnover(benchmark::State& cState, bool bTimeLeaving) {
  ListedWindows cList(int(cState.range(0)));
  for (auto _ : cState) {
    if (!bTimeLeaving) cState.PauseTiming();
    cList.Leave();
    if (!bTimeLeaving) cState.ResumeTiming();
    if (bTimeLeaving) cState.PauseTiming();
    cList.Arrive();
    if (bTimeLeaving) cState.ResumeTiming();
  }
  cState.SetItemsProcessed(cState.iterations() * cState.range(0));
}
void BM_Arrival(benchmark::State& cState) {
  Turnover(cState, false);
}
void BM_Teardown(benchmark::State& cState) {
  Turnover(cState, true);
}

// Every benchmark runs on rows of 10, 100, 1000 and 10 000 windows, timed by the process's CPU.
#define ROW_BENCHMARK(fn, unit) \
  BENCHMARK(fn)                 \
      ->RangeMultiplier(10)     \
      ->Range(10, 10000)        \
      ->Unit(unit)              \
      ->UseRealTime()           \
      ->MeasureProcessCPUTime()

ROW_BENCHMARK(BM_TitleChange, benchmark::kMicrosecond);
ROW_BENCHMARK(BM_BurstOfUpdates, benchmark::kMillisecond);
ROW_BENCHMARK(BM_OneComesAndGoes, benchmark::kMicrosecond);
ROW_BENCHMARK(BM_DesktopSwitch, benchmark::kMillisecond);
ROW_BENCHMARK(BM_Arrival, benchmark::kMillisecond);
ROW_BENCHMARK(BM_Teardown, benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
