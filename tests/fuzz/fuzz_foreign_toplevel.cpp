// Fuzzer for the Wayland registry's inputs: any sequence of a foreign toplevel's events (titles,
// app_ids and state arrays of any bytes, done, closed, re-announcements) must publish clean text
// and a well-formed life: nothing before the first done, one registration first, updates only
// between it and the unregistration, nothing after; and any text read as a desktop entry or
// theme index must parse.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "backends/headless/port_recorder.h"
#include "backends/wayland/registry/foreign_toplevel.h"
#include "clean_text.h"
#include "core/messenger.h"
#include "platform/remote_events.h"
#include "platform/window_notification.h"
#include "xdg/key_file.h"

namespace {

class NoRequests : public os::PortSink {
 public:
  void Deliver(os::Message&&) override {}
};

void CheckLife(const std::vector<os::Message>& cNotifications) {
  enum class Stage { Unknown, Registered, Gone } eStage = Stage::Unknown;
  for (const os::Message& cNote : cNotifications) {
    bool bFlag = false;
    if (eStage == Stage::Gone) std::abort();
    if (cNote.FindBool(os::WINDOW_FIELD_UNREGISTERED, &bFlag) == os::OK) {
      if (eStage != Stage::Registered) std::abort();
      eStage = Stage::Gone;
      continue;
    }
    const bool bRegistration = cNote.FindBool(os::WINDOW_FIELD_REGISTERED, &bFlag) == os::OK;
    if (bRegistration != (eStage == Stage::Unknown)) std::abort();
    eStage = Stage::Registered;
    os::String cTitle, cApplication;
    if (cNote.FindString(os::WINDOW_FIELD_TITLE, &cTitle) != os::OK ||
        cNote.FindString(os::WINDOW_FIELD_APPLICATION, &cApplication) != os::OK) {
      std::abort();
    }
    tarvo::fuzz::CheckText(cTitle.str());
    tarvo::fuzz::CheckText(cApplication.str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string_view cAll(reinterpret_cast<const char*>(pData), nSize);
  { const os::xdg::KeyFile cParsed(cAll); }

  os::headless::PortRecorder cRecorder;
  const int nMonitor =
      os::remote_events::AddMonitor(os::WINDOW_REGISTRY_EVENT, os::Messenger(cRecorder.Port()), 1);
  {
    os::wayland::ForeignToplevel cToplevel("fuzz", std::make_shared<NoRequests>(), nullptr);
    // Events: an operation byte, then for those with bytes a length byte and that many bytes.
    size_t i = 0;
    while (i < nSize) {
      const uint8_t nOp = pData[i++] % 6;
      std::string_view cBytes;
      if (nOp < 3 && i < nSize) {
        const size_t nWanted = pData[i++];
        const size_t nLength = std::min(nWanted, nSize - i);
        cBytes = cAll.substr(i, nLength);
        i += nLength;
      }
      switch (nOp) {
        case 0:
          cToplevel.Title(cBytes);
          break;
        case 1:
          cToplevel.AppId(cBytes);
          break;
        case 2:
          cToplevel.State(
              std::span(reinterpret_cast<const uint8_t*>(cBytes.data()), cBytes.size()));
          break;
        case 3:
          cToplevel.Done();
          break;
        case 4:
          cToplevel.Closed();
          break;
        default:
          cToplevel.Reannounce();
          break;
      }
    }
  }
  os::remote_events::RemoveMonitor(nMonitor);
  CheckLife(cRecorder.Messages());
  return 0;
}
