// os::BitmapImage::Draw, kept apart because it calls into the gui library (see CMakeLists.txt).
#include "gui/view.h"
#include "images/bitmap_image.h"

namespace os {

void BitmapImage::Draw(const Point& pos, View* view) const {
  if (!view || !IsValid()) return;
  view->DrawBitmap(m_bitmap.get(), pos);
}

}  // namespace os
