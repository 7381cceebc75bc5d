// The further reads of _NET_WM_ICON after a record that one read could not hold.
#include "backends/x11/registry/icon_records_fetch.h"

#include <memory>
#include <utility>

#include "backends/x11/protocol/properties.h"
#include "backends/x11/protocol/x_connection.h"

namespace os::x11 {
namespace {

// Carries one icon scan through a chain of property reads. Next sends a read and queues a step
// that feeds the items into the scan and calls Next again, until no resume offset is left, the
// read limit is reached or a read yields no items. Each of these ends hands the scan to the
// callback once.
struct Resume : std::enable_shared_from_this<Resume> {
  Resume(XConnection& c, const Atoms& a, xcb_window_t w, IconScan s,
         std::function<void(std::function<void()>)> after, IconScanned d)
      : x(c),
        atoms(a),
        window(w),
        scan(std::move(s)),
        afterReplies(std::move(after)),
        done(std::move(d)) {}

  void Next() {
    if (!scan.resumeAt || reads == MAX_ICON_RESUMES) return done(scan);
    ++reads;
    auto read = std::make_shared<PropertyRead>(x.get(), window, atoms._NET_WM_ICON, atoms.CARDINAL,
                                               MAX_ICON_ITEMS, *scan.resumeAt);
    x.Flush();
    // The captured pointer is what keeps this object alive between steps.
    afterReplies([self = shared_from_this(), read] {
      const std::optional<std::vector<uint32_t>> items = read->Items();
      if (!items) return self->done(self->scan);
      scan_icon_records(*items, *self->scan.resumeAt, read->ItemsAfter(), self->scan);
      self->Next();
    });
  }

  XConnection& x;
  const Atoms& atoms;
  const xcb_window_t window;
  IconScan scan;
  const std::function<void(std::function<void()>)> afterReplies;
  const IconScanned done;
  int reads = 0;
};

}  // namespace

void fetch_icon_records(XConnection& x, const Atoms& atoms, xcb_window_t window, IconScan scan,
                        const std::function<void(std::function<void()>)>& afterReplies,
                        IconScanned done) {
  // Next calls shared_from_this, so the object must already belong to a shared pointer.
  std::make_shared<Resume>(x, atoms, window, std::move(scan), afterReplies, std::move(done))
      ->Next();
}

}  // namespace os::x11
