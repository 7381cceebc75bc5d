// os::BitmapImage::Draw: an image drawn into a view. It lives in the gui library, above the images
// library, because drawing goes through the view.
#include "gui/view.h"
#include "images/bitmap_image.h"

namespace os {

void BitmapImage::Draw(const Point& pos, View* view) const {
  if (!view || !IsValid()) return;
  view->DrawBitmap(m_bitmap.get(), pos);
}

}  // namespace os
