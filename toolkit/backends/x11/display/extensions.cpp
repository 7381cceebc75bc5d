// Presence and versions of the display's X extensions, each asked before any answer is read.
#include "backends/x11/display/extensions.h"

#include <xcb/randr.h>
#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xinerama.h>

#include <cstdlib>
#include <memory>

namespace os::x11 {
namespace {

// Finds out which X extensions the server has and whether their versions suffice.
// prefetch_extensions sends the presence queries, whose answers xcb keeps per connection;
// query_extensions reads them through present, then asks for versions and judges the replies with
// at_least. Replies come from malloc, so Reply frees them with std::free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

bool present(xcb_connection_t* c, xcb_extension_t* extension) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, extension);
  return ext && ext->present;
}

// Whether a version reply says major.minor or later.
template <typename V>
bool at_least(const Reply<V>& v, uint32_t major, uint32_t minor) {
  // A null reply, from a failed request, counts as too old. The minor number matters only when the
  // majors are equal: 2.0 passes for 1.2, 1.1 does not.
  return v &&
         (v->major_version > major || (v->major_version == major && v->minor_version >= minor));
}

}  // namespace

void prefetch_extensions(xcb_connection_t* c) {
  xcb_prefetch_extension_data(c, &xcb_shm_id);
  xcb_prefetch_extension_data(c, &xcb_shape_id);
  xcb_prefetch_extension_data(c, &xcb_randr_id);
  xcb_prefetch_extension_data(c, &xcb_xinerama_id);
}

Extensions query_extensions(xcb_connection_t* c) {
  const bool shm = present(c, &xcb_shm_id), shape = present(c, &xcb_shape_id),
             randr = present(c, &xcb_randr_id);
  // The version requests all go out before the first reply is read, so they share one round trip.
  // A cookie left zeroed here is never read, as the same flag guards its reply.
  xcb_shm_query_version_cookie_t shmVersion{};
  xcb_shape_query_version_cookie_t shapeVersion{};
  xcb_randr_query_version_cookie_t randrVersion{};
  if (shm) shmVersion = xcb_shm_query_version(c);
  if (shape) shapeVersion = xcb_shape_query_version(c);
  // RandR answers with no higher version than the client names, so naming less than 1.5 would keep
  // randr15 false.
  if (randr) randrVersion = xcb_randr_query_version(c, 1, 5);
  Extensions found;
  found.xinerama = present(c, &xcb_xinerama_id);
  if (shm) {
    found.shmFd = at_least(Reply<xcb_shm_query_version_reply_t>(
                               xcb_shm_query_version_reply(c, shmVersion, nullptr), &std::free),
                           1, 2);
  }
  if (shape) {
    found.inputShape =
        at_least(Reply<xcb_shape_query_version_reply_t>(
                     xcb_shape_query_version_reply(c, shapeVersion, nullptr), &std::free),
                 1, 1);
  }
  if (randr) {
    const Reply<xcb_randr_query_version_reply_t> v(
        xcb_randr_query_version_reply(c, randrVersion, nullptr), &std::free);
    // Not null here: present has already found this entry.
    found.randrEvent = xcb_get_extension_data(c, &xcb_randr_id)->first_event;
    found.randr12 = at_least(v, 1, 2);
    found.randr15 = at_least(v, 1, 5);
  }
  return found;
}

}  // namespace os::x11
