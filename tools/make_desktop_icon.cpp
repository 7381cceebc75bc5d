// make_desktop_icon: draws the desktop button's icon, a small panel with four arrows pushing
// outwards ("clear the desktop"), and writes it as a 22 x 22 RGBA PNG, or as the same picture at
// a whole-number scale (44 x 44 at 2) for screens of that scale.
//
//   make_desktop_icon [OUT.png [SCALE]]
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSize = 22;

struct Rgb {
  double r, g, b;
};
constexpr Rgb kPanel = {0.80, 0.82, 0.60};      // pale olive
constexpr Rgb kPanelEdge = {0.52, 0.55, 0.33};  // darker olive, so the panel reads on light docks
constexpr Rgb kArrow = {0.36, 0.40, 0.62};      // slate blue

void set_colour(cairo_t* cr, Rgb c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void rounded_rectangle(cairo_t* cr, double x, double y, double w, double h, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void draw_panel(cairo_t* cr) {
  rounded_rectangle(cr, 6.5, 6.5, 9, 9, 2.5);
  set_colour(cr, kPanel);
  cairo_fill_preserve(cr);
  set_colour(cr, kPanelEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// One arrow in the top left corner, pointing up and left; the others are its mirror images.
void draw_arrow(cairo_t* cr) {
  const double tip = 1.0, head = 5.0, tail = 4.8;
  cairo_move_to(cr, tip, tip);
  cairo_line_to(cr, tip + head, tip);
  cairo_line_to(cr, tip, tip + head);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_line_width(cr, 2.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, tip + 2.5, tip + 2.5);
  cairo_line_to(cr, tip + tail, tip + tail);
  cairo_stroke(cr);
}

void draw_arrows(cairo_t* cr) {
  set_colour(cr, kArrow);
  for (int corner = 0; corner < 4; ++corner) {
    cairo_save(cr);
    cairo_translate(cr, kSize / 2.0, kSize / 2.0);
    cairo_scale(cr, corner & 1 ? -1 : 1, corner & 2 ? -1 : 1);
    cairo_translate(cr, -kSize / 2.0, -kSize / 2.0);
    draw_arrow(cr);
    cairo_restore(cr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "desktop.png";
  const int scale = argc > 2 ? std::atoi(argv[2]) : 1;
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "make_desktop_icon: the scale must be a whole number from 1 to 8\n");
    return 2;
  }
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize * scale, kSize * scale);
  cairo_t* cr = cairo_create(surface);
  // The drawing's coordinates are those of the 22 x 22 picture; its half-pixel lines land on
  // whole device pixels at every whole-number scale.
  cairo_scale(cr, scale, scale);
  draw_panel(cr);
  draw_arrows(cr);
  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(surface, out);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "make_desktop_icon: cannot write %s: %s\n", out,
                 cairo_status_to_string(status));
    return 1;
  }
  return 0;
}
