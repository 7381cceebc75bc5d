// Tarvo end to end on a headless KWin whose output has scale 1.5, where KWin offers
// wp_fractional_scale_manager_v1 and wp_viewporter: tarvo hears the preferred scale 1.5, paints
// its strip into a buffer of the output's 1536 x 47 device pixels and gives the surface a viewport
// of its 1024 x 31 logical ones (the output's logical width from xdg_output, since wl_output.scale
// says 2); KWin's screenshot shows every logical row of the strip on whole device rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dock_colours.h"
#include "kwin_session.h"
#include "session_test.h"

namespace tarvo::test {
namespace {

constexpr double kScale = 1.5;
constexpr int kDeviceRows = 47;  // 31 logical rows at 1.5

class KWinScaleTest : public SessionTest<KWinSession> {
 protected:
  // The protocol log (WAYLAND_DEBUG) says what tarvo heard and asked.
  void SetUp() override {
    SessionOptions options;
    options.tarvoEnv = {"WAYLAND_DEBUG=1"};
    KWinOptions kwin;
    kwin.scale = "1.5";
    Start(options, kwin);
  }
  // The arguments of the last request or event `name` in the log ("1536, 47" of
  // "create_buffer(new id wl_buffer@26, 0, 1536, 47, 6144, 1)" with `skip` 2); empty for none.
  std::string Last(const std::string& name, int skip, int count) {
    const std::string log = session->Output();
    const size_t at = log.rfind("." + name + "(");
    if (at == std::string::npos) return "";
    std::string args = log.substr(at + name.size() + 2, log.find(')', at) - at - name.size() - 2);
    for (int i = 0; i < skip; ++i) args = args.substr(args.find(", ") + 2);
    size_t end = 0;
    for (int i = 0; i < count && end != std::string::npos; ++i) end = args.find(", ", end + 1);
    return args.substr(0, end);
  }
};

TEST_F(KWinScaleTest, AtOneAndAHalfTheBufferHoldsDevicePixelsAndAViewportTheLogicalRows) {
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->Sync());
  const int W = session->Width(), H = session->Height();
  // wp_fractional_scale_v1 gives the scale in 120ths.
  EXPECT_EQ(Last("preferred_scale", 0, 1), "180");
  EXPECT_EQ(Last("set_destination", 0, 2), std::to_string(W) + ", " + std::to_string(DOCK_HEIGHT));
  EXPECT_EQ(Last("create_buffer", 2, 2),
            std::to_string(int(W * kScale)) + ", " + std::to_string(kDeviceRows));
  EXPECT_EQ(Last("set_exclusive_zone", 0, 1), std::to_string(DOCK_HEIGHT));

  const std::optional<Pixels> shot = session->Screen();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, int(W * kScale));
  ASSERT_EQ(shot->height, int(H * kScale));
  // KWin puts the surface's logical top, 737 of 768, on device row floor(737 * 1.5 + 0.5) and the
  // buffer's rows one to one below it, down to the output's last row: each device row is one of
  // the strip's colours, unblended, where the buffer has it (KWin leaves the buffer's last row
  // beyond the output).
  const auto edge = [](int logical) { return int(std::floor(logical * kScale + 0.5)); };
  const int top = edge(H - DOCK_HEIGHT);
  for (int y = top - 1; y < shot->height; ++y) {
    const int bufferRow = y - top;
    // The logical row whose device rows, from edge(n) on, hold the buffer row.
    int row = 0;
    while (edge(row + 1) <= bufferRow) ++row;
    const uint32_t want = bufferRow < 0           ? shot->At(shot->width - 2, 0)
                          : row < DOCK_HEIGHT - 1 ? gradient_row(row)
                                                  : bottom_line();
    EXPECT_EQ(shot->At(shot->width - 2, y), want) << "device row " << y;
  }
  EXPECT_TRUE(session->Process().Running());
}

}  // namespace
}  // namespace tarvo::test
