// kwin_screenshot FILE.png: KWin's whole workspace as its ScreenShot2 D-Bus interface captures
// it, written as a PNG. KWin writes the raw image into a pipe whose other end goes with the call,
// and answers with its size, stride and format. Exits 1 with one line when anything fails.
#include <cairo.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// QImage::Format values KWin sends for a workspace capture: 32-bit words 0xAARRGGBB.
constexpr uint32_t QIMAGE_FORMAT_RGB32 = 4;
constexpr uint32_t QIMAGE_FORMAT_ARGB32 = 5;
constexpr uint32_t QIMAGE_FORMAT_ARGB32_PREMULTIPLIED = 6;
// RGBA8888 and its kin: bytes R, G, B, A.
constexpr uint32_t QIMAGE_FORMAT_RGBX8888 = 16;
constexpr uint32_t QIMAGE_FORMAT_RGBA8888_PREMULTIPLIED = 18;
constexpr int CALL_TIMEOUT_MS = 10'000;

int fail(const std::string& what) {
  std::fprintf(stderr, "kwin_screenshot: %s\n", what.c_str());
  return 1;
}

uint32_t lookup(GVariant* results, const char* key) {
  uint32_t value = 0;
  g_variant_lookup(results, key, "u", &value);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: kwin_screenshot FILE.png");
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) return fail(std::string("no session bus: ") + error->message);
  int fds[2];
  if (pipe(fds) != 0) return fail("no pipe");
  GUnixFDList* fdList = g_unix_fd_list_new_from_array(&fds[1], 1);  // takes the write end
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
  GDBusMessage* call = g_dbus_message_new_method_call(
      "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureWorkspace");
  g_dbus_message_set_body(call, g_variant_new("(a{sv}h)", &options, 0));
  g_dbus_message_set_unix_fd_list(call, fdList);
  // KWin answers at once and writes the image from a thread of its own, closing its end when it is
  // done; the call's copy of the write end goes with the call, so that the read sees the end.
  GDBusMessage* reply = g_dbus_connection_send_message_with_reply_sync(
      bus, call, G_DBUS_SEND_MESSAGE_FLAGS_NONE, CALL_TIMEOUT_MS, nullptr, nullptr, &error);
  g_object_unref(fdList);
  g_object_unref(call);
  if (!reply) return fail(std::string("no reply: ") + error->message);
  if (g_dbus_message_to_gerror(reply, &error)) return fail(error->message);
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;)
    data.insert(data.end(), chunk, chunk + n);
  GVariant* results = nullptr;
  g_variant_get(g_dbus_message_get_body(reply), "(@a{sv})", &results);
  const uint32_t width = lookup(results, "width"), height = lookup(results, "height");
  const uint32_t stride = lookup(results, "stride"), format = lookup(results, "format");
  if (width == 0 || height == 0 || data.size() < size_t(stride) * height)
    return fail("short image: " + std::to_string(data.size()) + " bytes for " +
                std::to_string(width) + "x" + std::to_string(height));
  cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width), int(height));
  uint8_t* out = cairo_image_surface_get_data(png);
  const int outStride = cairo_image_surface_get_stride(png);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = data.data() + size_t(y) * stride;
    auto* to = reinterpret_cast<uint32_t*>(out + size_t(y) * size_t(outStride));
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = row + size_t(x) * 4;
      uint32_t word;
      if (format == QIMAGE_FORMAT_RGB32 || format == QIMAGE_FORMAT_ARGB32 ||
          format == QIMAGE_FORMAT_ARGB32_PREMULTIPLIED) {
        std::memcpy(&word, p, sizeof word);
      } else if (format >= QIMAGE_FORMAT_RGBX8888 &&
                 format <= QIMAGE_FORMAT_RGBA8888_PREMULTIPLIED) {
        word = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      } else {
        cairo_surface_destroy(png);
        return fail("image format " + std::to_string(format) + " not known");
      }
      to[x] = word & 0xffffff;
    }
  }
  cairo_surface_mark_dirty(png);
  const cairo_status_t written = cairo_surface_write_to_png(png, argv[1]);
  cairo_surface_destroy(png);
  g_variant_unref(results);
  g_object_unref(reply);
  g_object_unref(bus);
  if (written != CAIRO_STATUS_SUCCESS) return fail("no PNG");
  return 0;
}
