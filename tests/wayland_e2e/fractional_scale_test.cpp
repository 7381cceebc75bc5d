// Tarvo end to end on a compositor that prefers a fractional scale (wl_bare_compositor with
// --scale, which offers wp_fractional_scale_manager_v1 and wp_viewporter, as sway 1.7 does not):
// the strip's buffer holds its device pixels, 47 rows at 1.5, and a viewport gives the surface its
// 31 logical rows, with the exclusive zone in logical rows too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bare_compositor_test.h"
#include "dock_colours.h"
#include "sync_client.h"

namespace tarvo::test {
namespace {

// The bare compositor's one output, in logical pixels.
constexpr int OUTPUT_WIDTH = 800;

struct FractionCase {
  const char* scale;
  int bufferWidth, bufferHeight;
};

class FractionalScaleTest : public BareCompositorTest,
                            public ::testing::WithParamInterface<FractionCase> {
 protected:
  std::string Seen() const {
    std::string seen;
    for (const std::string& line : compositor->Seen()) seen += line + "\n";
    return seen;
  }
};

TEST_P(FractionalScaleTest, BufferHoldsDevicePixelsAndAViewportTheLogicalSize) {
  const FractionCase& c = GetParam();
  StartWith({"--scale", c.scale});
  ASSERT_TRUE(tarvo);
  SyncClient client(SyncPath());
  ASSERT_TRUE(client.Sync()) << Output();
  // Anchored to the bottom, left and right (2 | 4 | 8), sized and reserving in logical rows.
  EXPECT_TRUE(compositor->WaitFor("layer anchors=14 size=0x" + std::to_string(DOCK_HEIGHT) +
                                  " exclusive=" + std::to_string(DOCK_HEIGHT)));
  EXPECT_TRUE(compositor->WaitFor("layer buffer=" + std::to_string(c.bufferWidth) + "x" +
                                  std::to_string(c.bufferHeight) +
                                  " destination=" + std::to_string(OUTPUT_WIDTH) + "x" +
                                  std::to_string(DOCK_HEIGHT) + " buffer_scale=1"))
      << Seen();
  EXPECT_TRUE(tarvo->Running());
  EXPECT_EQ(Output(), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, FractionalScaleTest,
                         ::testing::Values(FractionCase{"1.5", 1200, 47},
                                           FractionCase{"1.25", 1000, 39},
                                           FractionCase{"2", 1600, 62}),
                         [](const auto& info) {
                           std::string name = info.param.scale;
                           for (char& ch : name) {
                             if (ch == '.') ch = '_';
                           }
                           return "x" + name;
                         });

}  // namespace
}  // namespace tarvo::test
