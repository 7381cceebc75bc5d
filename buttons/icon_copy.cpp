// Copying a window icon's pixels into a new image.
#include "buttons/icon_copy.h"

#include <cstdint>

std::unique_ptr<os::BitmapImage> CopyIcon(const os::Bitmap* pcBitmap, os::color_space eSpace) {
  auto pcCopy = std::make_unique<os::BitmapImage>(os::IMAGE_DEFAULT);
  const bool bPlainBlock =
      pcBitmap != nullptr &&
      pcBitmap->GetSize() == os::IPoint(os::WINDOW_ICON_SIDE, os::WINDOW_ICON_SIDE) &&
      pcBitmap->GetBytesPerRow() == os::WINDOW_ICON_SIDE * int(sizeof(uint32_t));
  if (bPlainBlock) {
    pcCopy->SetBitmapData(pcBitmap->LockRaster(),
                          os::IPoint(os::WINDOW_ICON_SIDE, os::WINDOW_ICON_SIDE), eSpace,
                          os::IMAGE_DEFAULT);
    // The icon's finer pictures, for strips of a larger scale, come along.
    if (os::Bitmap* pcCopied = pcCopy->LockBitmap()) pcCopied->SetFiner(pcBitmap->GetFiner());
  }
  return pcCopy;
}
