// Laying out a crowded row: 1000 or 10 000 buttons with a spacer each, far more than the row's
// width holds, as a taskbar with that many windows has them, one button coming or going before each
// layout: every layout changes every button's width. Each node and view is a heap object of its
// own with other allocations between them (a window button's images), and the caches are emptied
// before each layout, as the rest of a frame's work empties them between two layouts of a row.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gui/layout_linear.h"
#include "gui/layout_spacer.h"
#include "gui/layout_view.h"
#include "gui/size_limits.h"
#include "tests/layout/sized_view.h"

namespace {

// What a button owns besides its view and node, in bytes: about two 24 x 24 icons.
constexpr size_t kBetweenBytes = 2 * 24 * 24 * 4;
// More than the caches hold.
constexpr size_t kEvictBytes = 64u << 20;

class CrowdedRow {
 public:
  explicit CrowdedRow(int nButtons)
      : m_cView(std::make_unique<os::LayoutView>(os::Rect(0, 0, 1239, 30), "row")) {
    auto* pcRoot = new os::HLayoutNode("root");
    for (int i = 0; i < nButtons; ++i) {
      auto* pcSpacer = new os::HLayoutSpacer("space", 0.0f, 100000.0f, nullptr, 1.0f);
      pcSpacer->LimitMaxSize(os::Point(10.0f, 1.0f));
      pcRoot->AddChild(pcSpacer);
      m_cBetween.push_back(std::make_unique<char[]>(kBetweenBytes));
      auto* pcButton = new tarvo_test::SizedView(os::Point(20.0f, 40.0f),
                                                 os::Point(os::SIZE_UNLIMITED, os::SIZE_UNLIMITED));
      pcRoot->AddChild(pcButton, 1.0f);
      m_cBetween.push_back(std::make_unique<char[]>(kBetweenBytes));
    }
    m_cView->SetRoot(pcRoot);
  }

  // A button more at the end of the row, or the last one gone again: every button's width changes
  // in the next layout.
  void ComeOrGo() {
    os::LayoutNode* pcRoot = m_cView->GetRoot();
    if (m_pcNewcomer == nullptr) {
      auto* pcButton = new tarvo_test::SizedView(os::Point(20.0f, 40.0f),
                                                 os::Point(os::SIZE_UNLIMITED, os::SIZE_UNLIMITED));
      m_pcNewcomer = new os::LayoutNode("newcomer", 1.0f, nullptr, pcButton);
      pcRoot->InsertChildren(pcRoot->GetChildList().back().get(), {m_pcNewcomer});
    } else {
      pcRoot->DeleteChildren({m_pcNewcomer});
      m_pcNewcomer = nullptr;
    }
  }
  void Layout() { m_cView->InvalidateLayout(); }

  void EvictCaches() {
    for (size_t i = 0; i < m_cEvict.size(); i += 64) m_cEvict[i] = char(m_cEvict[i] + 1);
    benchmark::ClobberMemory();
  }

 private:
  std::unique_ptr<os::LayoutView> m_cView;
  std::vector<std::unique_ptr<char[]>> m_cBetween;
  std::vector<char> m_cEvict = std::vector<char>(kEvictBytes);
  os::LayoutNode* m_pcNewcomer = nullptr;
};

void BM_CrowdedRowLayout(benchmark::State& cState) {
  CrowdedRow cRow(int(cState.range(0)));
  for (auto _ : cState) {
    cState.PauseTiming();
    cRow.ComeOrGo();
    cRow.EvictCaches();
    cState.ResumeTiming();
    cRow.Layout();
  }
  cState.SetItemsProcessed(cState.iterations() * cState.range(0));
}

BENCHMARK(BM_CrowdedRowLayout)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
