// An output that comes and goes while tarvo runs, on wl_bare_compositor, which says which layer
// surfaces are made and destroyed on which output and how many wl_output objects of an output
// (and xdg_output objects) its client holds: the second output gets a strip of its own;
// withdrawn, it takes that strip along and tarvo lets go of its wl_output and xdg_output, the
// first output's strip never touched; and so again. With xdg_output and without.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bare_compositor_test.h"
#include "sync_client.h"

namespace tarvo::test {
namespace {

const std::string FIRST = "BARE-1";
const std::string SECOND = "BARE-2";

class OutputHotplugTest : public BareCompositorTest, public testing::WithParamInterface<bool> {
 protected:
  // What the compositor holds of tarvo's for `output`: "<wl_outputs> <xdg_outputs>"; empty when
  // it does not answer.
  std::string Bound(const std::string& output) {
    const std::string command = "bound " + output;
    compositor->Send(command);
    std::string counts;
    while (std::optional<std::string> line = compositor->ReadLine()) {
      if (*line == command) return counts;
      if (line->rfind(command + " ", 0) == 0) counts = line->substr(command.size() + 1);
    }
    return "";
  }
  // The counts of an output that tarvo follows.
  std::string Followed() const { return GetParam() ? "1 1" : "1 0"; }
  // The compositor's lines about layer surfaces from `from` on (an index into Seen()).
  std::vector<std::string> LayersSince(size_t from) {
    std::vector<std::string> layers;
    const std::vector<std::string>& seen = compositor->Seen();
    for (size_t i = from; i < seen.size(); ++i) {
      if (seen[i].rfind("layer made", 0) == 0 || seen[i].rfind("layer destroyed", 0) == 0)
        layers.push_back(seen[i]);
    }
    return layers;
  }
};

TEST_P(OutputHotplugTest, ASecondOutputsStripComesAndGoesWithItAndTheFirstStaysAsItWas) {
  StartWith(GetParam() ? std::vector<std::string>{"--xdg-output"} : std::vector<std::string>{});
  ASSERT_TRUE(tarvo);
  SyncClient client(SyncPath());
  ASSERT_TRUE(client.Sync()) << Output();
  // Each answer comes after the lines before it, which are read on the way.
  EXPECT_EQ(Bound(FIRST), Followed());
  EXPECT_EQ(LayersSince(0), std::vector<std::string>{"layer made on=" + FIRST});

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    size_t mark = compositor->Seen().size();
    ASSERT_TRUE(compositor->Command("add-output"));
    ASSERT_TRUE(client.Sync()) << Output();
    EXPECT_EQ(Bound(SECOND), Followed());
    EXPECT_EQ(LayersSince(mark), std::vector<std::string>{"layer made on=" + SECOND});

    mark = compositor->Seen().size();
    ASSERT_TRUE(compositor->Command("remove-output"));
    ASSERT_TRUE(client.Sync()) << Output();
    EXPECT_EQ(Bound(SECOND), "0 0") << "tarvo holds on to the withdrawn output";
    EXPECT_EQ(LayersSince(mark), std::vector<std::string>{"layer destroyed on=" + SECOND});
    EXPECT_EQ(Bound(FIRST), Followed());
  }
  EXPECT_TRUE(tarvo->Running()) << Output();
  EXPECT_EQ(Output(), "");
}

INSTANTIATE_TEST_SUITE_P(XdgOutput, OutputHotplugTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithXdgOutput" : "WithoutXdgOutput";
                         });

}  // namespace
}  // namespace tarvo::test
