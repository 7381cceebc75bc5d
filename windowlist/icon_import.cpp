// Importing a window's icon from a shared bitmap.
#include "windowlist/icon_import.h"

#include <cstdint>

#include "buttons/icon_copy.h"
#include "core/status.h"
#include "images/bitmap.h"
#include "platform/window_notification.h"

std::unique_ptr<os::BitmapImage> ImportIcon(int nHandle) {
  const os::Bitmap cBitmap(nHandle);
  auto pcImage = std::make_unique<os::BitmapImage>(os::IMAGE_DEFAULT);

  // The bounds are inclusive: (0, 0, 15, 15) is a 16 x 16 icon.
  const os::Rect cBounds = cBitmap.GetBounds();
  const float vWidth = cBounds.right - cBounds.left;
  const float vHeight = cBounds.bottom - cBounds.top;
  const os::IPoint cSize(int(vWidth) + 1, int(vHeight) + 1);
  // The pixels are read as one plain block, which a bitmap with padded rows would scramble.
  if (cBitmap.GetBytesPerRow() != cSize.x * int(sizeof(uint32_t))) {
    throw os::errno_exception("icon bitmap rows are not packed");
  }
  if (pcImage->SetBitmapData(cBitmap.LockRaster(), cSize, os::CS_RGB32, os::IMAGE_DEFAULT) !=
      os::OK) {
    throw os::errno_exception("icon bitmap cannot be copied");
  }
  // Finer pictures of the icon, which strips of a larger scale draw, come along.
  pcImage->LockBitmap()->SetFiner(cBitmap.GetFiner());
  const os::Point cIconSize(os::WINDOW_ICON_SIDE, os::WINDOW_ICON_SIDE);
  if (!(pcImage->GetSize() == cIconSize)) pcImage->SetSize(cIconSize);
  // An icon that cannot be brought to 24 x 24 (an empty bitmap) is no icon for the dock.
  if (!(pcImage->GetSize() == cIconSize)) throw os::errno_exception("icon cannot be sized");
  return pcImage;
}
