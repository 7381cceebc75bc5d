// Copying a window icon's pixels into a new image.
#include "buttons/icon_copy.h"

#include <cstdint>

std::unique_ptr<os::BitmapImage> CopyIcon(const os::Bitmap* pcBitmap, os::color_space eSpace) {
  auto pcCopy = std::make_unique<os::BitmapImage>(os::IMAGE_DEFAULT);
  const bool bPlainBlock = pcBitmap != nullptr &&
                           pcBitmap->GetSize() == os::IPoint(ICON_SIZE, ICON_SIZE) &&
                           pcBitmap->GetBytesPerRow() == ICON_SIZE * int(sizeof(uint32_t));
  if (bPlainBlock) {
    pcCopy->SetBitmapData(pcBitmap->LockRaster(), os::IPoint(ICON_SIZE, ICON_SIZE), eSpace,
                          os::IMAGE_DEFAULT);
  }
  return pcCopy;
}
