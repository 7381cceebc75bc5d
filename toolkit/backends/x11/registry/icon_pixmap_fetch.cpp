// The staged reads of a client's icon pixmap and mask.
#include "backends/x11/registry/icon_pixmap_fetch.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "backends/x11/protocol/x_connection.h"
#include "backends/x11/registry/pixmap_icon.h"

namespace os::x11 {
namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// A request in flight whose reply is taken at most once; one nobody took is discarded, so that
// it does not linger in xcb's queue.
template <typename Cookie, typename Reply,
          Reply* (*GetReply)(xcb_connection_t*, Cookie, xcb_generic_error_t**)>
class Pending {
 public:
  Pending(xcb_connection_t* connection, Cookie cookie)
      : m_connection(connection), m_cookie(cookie) {}
  ~Pending() {
    if (m_pending) xcb_discard_reply(m_connection, m_cookie.sequence);
  }
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  // The reply, or null when the server answered with an error, which is dropped: it only says
  // that the id named no drawable of use.
  Owned<Reply> Take() {
    m_pending = false;
    xcb_generic_error_t* error = nullptr;
    Owned<Reply> reply(GetReply(m_connection, m_cookie, &error), &std::free);
    std::free(error);
    return reply;
  }

 private:
  xcb_connection_t* m_connection;
  Cookie m_cookie;
  bool m_pending = true;
};

using GeometryRequest =
    Pending<xcb_get_geometry_cookie_t, xcb_get_geometry_reply_t, xcb_get_geometry_reply>;
using ImageRequest = Pending<xcb_get_image_cookie_t, xcb_get_image_reply_t, xcb_get_image_reply>;

struct Fetch {
  Fetch(XConnection& c, IconPixmaps i, std::function<void(std::function<void()>)> a, IconFetched d)
      : x(c), ids(i), afterReplies(std::move(a)), done(std::move(d)) {}

  XConnection& x;
  const IconPixmaps ids;
  const std::function<void(std::function<void()>)> afterReplies;
  const IconFetched done;
  std::optional<GeometryRequest> pixmapGeometry, maskGeometry;
  std::optional<ImageRequest> pixmapImage, maskImage;
  std::optional<ImageLayout> pixmapLayout, maskLayout;
  std::optional<ChannelMasks> channels;
  uint16_t width = 0, height = 0;
};

// The server's layout of images of `depth`, or nothing when it has no pixmaps of that depth.
std::optional<ImageLayout> server_layout(const xcb_setup_t* setup, uint8_t depth) {
  ImageLayout l;
  l.depth = depth;
  l.scanlineUnit = setup->bitmap_format_scanline_unit;
  l.msbFirstBytes = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  l.msbFirstBits = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_MSB_FIRST;
  if (depth == 1) {
    l.bitsPerPixel = 1;
    l.scanlinePad = setup->bitmap_format_scanline_pad;
    return l;
  }
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem;
       xcb_format_next(&f)) {
    if (f.data->depth != depth) continue;
    l.bitsPerPixel = f.data->bits_per_pixel;
    l.scanlinePad = f.data->scanline_pad;
    return l;
  }
  return std::nullopt;
}

// The channels of a TrueColor visual of `depth` on the screen, the root visual's when it is one:
// pixmaps carry no visual, and this is how the client most likely drew into one of that depth.
std::optional<ChannelMasks> true_color(const xcb_screen_t* screen, uint8_t depth) {
  std::optional<ChannelMasks> found;
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem;
       xcb_depth_next(&d)) {
    if (d.data->depth != depth) continue;
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
         xcb_visualtype_next(&v)) {
      if (v.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR) continue;
      const ChannelMasks masks{v.data->red_mask, v.data->green_mask, v.data->blue_mask};
      if (v.data->visual_id == screen->root_visual) return masks;
      if (!found) found = masks;
    }
  }
  return found;
}

bool fits(const xcb_get_geometry_reply_t& g) {
  return g.width > 0 && g.height > 0 && g.width <= MAX_PIXMAP_ICON_SIDE &&
         g.height <= MAX_PIXMAP_ICON_SIDE;
}

// The image of a reply, which must outlive it; nothing after an error or with another depth.
std::optional<PixmapImage> image_of(const Owned<xcb_get_image_reply_t>& reply,
                                    const ImageLayout& layout, uint16_t width, uint16_t height) {
  if (!reply || reply->depth != layout.depth) return std::nullopt;
  const int length = xcb_get_image_data_length(reply.get());
  return PixmapImage{
      width, height, layout, {xcb_get_image_data(reply.get()), size_t(length > 0 ? length : 0)}};
}

void convert(Fetch& f) {
  const Owned<xcb_get_image_reply_t> pixmapReply = f.pixmapImage->Take();
  Owned<xcb_get_image_reply_t> maskReply(nullptr, &std::free);
  if (f.maskImage) maskReply = f.maskImage->Take();
  const std::optional<PixmapImage> pixmap =
      image_of(pixmapReply, *f.pixmapLayout, f.width, f.height);
  const std::optional<PixmapImage> mask =
      f.maskLayout ? image_of(maskReply, *f.maskLayout, f.width, f.height) : std::nullopt;
  std::optional<IconPixels> icon = pixmap ? pixmap_icon(*pixmap, f.channels, mask) : std::nullopt;
  f.done(icon ? std::make_shared<const IconPixels>(std::move(*icon)) : nullptr);
}

xcb_get_image_cookie_t get_image(xcb_connection_t* c, const ImageLayout& layout,
                                 xcb_drawable_t drawable, uint16_t width, uint16_t height) {
  // Depth 1 as one plane in the bitmap format, which is what the layout describes for it.
  const bool bitmap = layout.depth == 1;
  return xcb_get_image(c, bitmap ? XCB_IMAGE_FORMAT_XY_PIXMAP : XCB_IMAGE_FORMAT_Z_PIXMAP, drawable,
                       0, 0, width, height, bitmap ? 1u : ~0u);
}

void request_images(const std::shared_ptr<Fetch>& f) {
  xcb_connection_t* c = f->x.get();
  const Owned<xcb_get_geometry_reply_t> pixmap = f->pixmapGeometry->Take();
  Owned<xcb_get_geometry_reply_t> mask(nullptr, &std::free);
  if (f->maskGeometry) mask = f->maskGeometry->Take();
  if (!pixmap || !fits(*pixmap)) return f->done(nullptr);
  f->pixmapLayout = server_layout(xcb_get_setup(c), pixmap->depth);
  if (pixmap->depth != 1) f->channels = true_color(f->x.Screen(), pixmap->depth);
  if (!f->pixmapLayout || (pixmap->depth != 1 && !f->channels)) return f->done(nullptr);
  f->width = pixmap->width;
  f->height = pixmap->height;
  f->pixmapImage.emplace(c, get_image(c, *f->pixmapLayout, f->ids.pixmap, f->width, f->height));
  // A mask of another depth or size would be passed over anyway; its image is not asked for.
  if (mask && mask->depth == 1 && mask->width == f->width && mask->height == f->height) {
    f->maskLayout = server_layout(xcb_get_setup(c), 1);
    f->maskImage.emplace(c, get_image(c, *f->maskLayout, f->ids.mask, f->width, f->height));
  }
  f->afterReplies([f] { convert(*f); });
}

}  // namespace

void fetch_icon_pixmap(XConnection& x, IconPixmaps ids,
                       const std::function<void(std::function<void()>)>& afterReplies,
                       IconFetched done) {
  auto f = std::make_shared<Fetch>(x, ids, afterReplies, std::move(done));
  f->pixmapGeometry.emplace(x.get(), xcb_get_geometry(x.get(), ids.pixmap));
  if (ids.mask != XCB_PIXMAP_NONE) {
    f->maskGeometry.emplace(x.get(), xcb_get_geometry(x.get(), ids.mask));
  }
  afterReplies([f] { request_images(f); });
}

}  // namespace os::x11
