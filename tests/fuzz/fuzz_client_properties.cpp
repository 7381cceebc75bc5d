// Fuzzer for the X11 backend's parsers of client window properties: the choice of an icon from
// _NET_WM_ICON and its conversion into a shared bitmap, the decoding of title text (shared by every
// backend), and the decoding of WM_HINTS icon pixmaps and masks from image bytes in any layout a
// server may report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/registry/shared_icon.h"
#include "backends/registry/window_text.h"
#include "backends/x11/protocol/atoms.h"
#include "backends/x11/registry/client_icon.h"
#include "backends/x11/registry/client_text.h"
#include "backends/x11/registry/compound_text.h"
#include "backends/x11/registry/pixmap_icon.h"
#include "clean_text.h"
#include "images/bitmap.h"
#include "platform/window_notification.h"

namespace {

using tarvo::fuzz::CheckText;

// Arbitrary numbers for the three text types; the parsers only compare them.
os::x11::Atoms TextAtoms() {
  os::x11::Atoms cAtoms;
  cAtoms.STRING = 31;
  cAtoms.UTF8_STRING = 300;
  cAtoms.COMPOUND_TEXT = 301;
  return cAtoms;
}

void FuzzText(std::string_view cBytes) {
  CheckText(os::registry::utf8_text(cBytes));
  CheckText(os::registry::latin1_text(cBytes));
  CheckText(os::x11::compound_text(cBytes));
  static const os::x11::Atoms s_cAtoms = TextAtoms();
  for (xcb_atom_t nType : {s_cAtoms.UTF8_STRING, s_cAtoms.STRING, s_cAtoms.COMPOUND_TEXT}) {
    const auto cText = os::x11::property_text(s_cAtoms, nType, cBytes);
    if (!cText) std::abort();
    CheckText(*cText);
  }
}

// The chosen icon must be a record of a permitted size whose pixels were all there, and its shared
// bitmap must hold exactly those pixels; a finer picture, chosen for the device side the first
// item names, is one too, within its own bound and larger than the button's icon.
void FuzzIcon(const uint8_t* pData, size_t nSize) {
  if (nSize < sizeof(uint32_t)) return;
  uint32_t nFinerSide;
  std::memcpy(&nFinerSide, pData, sizeof(nFinerSide));
  pData += sizeof(nFinerSide);
  nSize -= sizeof(nFinerSide);
  // The bytes are the property's 32-bit items in native order, as xcb hands them over.
  std::vector<uint32_t> cItems(nSize / sizeof(uint32_t));
  if (!cItems.empty()) std::memcpy(cItems.data(), pData, cItems.size() * sizeof(uint32_t));
  const auto cIcon = os::x11::choose_icon(cItems, nFinerSide % 512);
  if (!cIcon) return;
  if (cIcon->finer.size() > 1) std::abort();
  for (const auto& pcFiner : cIcon->finer) {
    if (pcFiner->width > os::MAX_FINER_ICON_SIDE || pcFiner->height > os::MAX_FINER_ICON_SIDE ||
        (pcFiner->width <= os::WINDOW_ICON_SIDE && pcFiner->height <= os::WINDOW_ICON_SIDE) ||
        pcFiner->pixels.size() != size_t(pcFiner->width) * size_t(pcFiner->height) ||
        !pcFiner->finer.empty()) {
      std::abort();
    }
  }
  if (cIcon->width < 1 || cIcon->height < 1 || uint32_t(cIcon->width) > os::x11::MAX_ICON_SIDE ||
      uint32_t(cIcon->height) > os::x11::MAX_ICON_SIDE ||
      cIcon->pixels.size() != size_t(cIcon->width) * size_t(cIcon->height)) {
    std::abort();
  }
  const os::registry::SharedIcon cShared(*cIcon);
  const os::Bitmap cBitmap(cShared.Handle());
  if (!(cBitmap.GetSize() == os::IPoint(cIcon->width, cIcon->height))) std::abort();
  const size_t nRowBytes = size_t(cIcon->width) * sizeof(uint32_t);
  for (int y = 0; y < cIcon->height; ++y) {
    if (std::memcmp(cBitmap.LockRaster() + size_t(y) * size_t(cBitmap.GetBytesPerRow()),
                    cIcon->pixels.data() + size_t(y) * size_t(cIcon->width), nRowBytes) != 0) {
      std::abort();
    }
  }
}

os::x11::ImageLayout Layout(const uint8_t* pBytes) {
  os::x11::ImageLayout cLayout;
  cLayout.depth = pBytes[0];
  cLayout.bitsPerPixel = pBytes[1];
  cLayout.scanlinePad = pBytes[2];
  cLayout.scanlineUnit = pBytes[3];
  cLayout.msbFirstBytes = pBytes[4] & 1;
  cLayout.msbFirstBits = pBytes[4] & 2;
  return cLayout;
}

// Whatever the layout and bytes, an icon must have the size asked for, within the cap, and only
// opaque pixels (black or white at depth 1) but for those a mask cut out, which are 0.
void FuzzPixmap(const uint8_t* pData, size_t nSize) {
  // Width and height (16 bits each), the pixmap's layout (5 bytes), the mask's shape, how the
  // bytes are split between pixmap and mask, and the channel masks; then the bytes.
  constexpr size_t HEADER = 12;
  if (nSize < HEADER) return;
  const uint32_t nWidth = pData[0] | uint32_t(pData[1]) << 8;
  const uint32_t nHeight = pData[2] | uint32_t(pData[3]) << 8;
  const os::x11::ImageLayout cLayout = Layout(pData + 4);
  const uint8_t nMaskShape = pData[9];
  const size_t nBytes = nSize - HEADER;
  const size_t nPixmapBytes = nBytes * pData[10] / 255;
  const os::x11::ChannelMasks CHANNELS[] = {{0xff0000, 0xff00, 0xff},
                                            {0xf800, 0x7e0, 0x1f},
                                            {0x3ff00000, 0xffc00, 0x3ff},
                                            {1, 2, 0x80000000}};
  std::optional<os::x11::ChannelMasks> cChannels;
  if (pData[11] < std::size(CHANNELS)) cChannels = CHANNELS[pData[11]];

  const os::x11::PixmapImage cPixmap{nWidth, nHeight, cLayout, {pData + HEADER, nPixmapBytes}};
  std::optional<os::x11::PixmapImage> cMask;
  if (nMaskShape & 1) {
    os::x11::ImageLayout cMaskLayout = cLayout;
    cMaskLayout.depth = nMaskShape & 2 ? cLayout.depth : 1;
    cMask = os::x11::PixmapImage{nWidth + (nMaskShape >> 2 & 1),
                                 nHeight,
                                 cMaskLayout,
                                 {pData + HEADER + nPixmapBytes, nBytes - nPixmapBytes}};
  }
  const auto cIcon = os::x11::pixmap_icon(cPixmap, cChannels, cMask);
  if (!cIcon) return;
  if (uint32_t(cIcon->width) != nWidth || uint32_t(cIcon->height) != nHeight || nWidth < 1 ||
      nHeight < 1 || nWidth > os::x11::MAX_PIXMAP_ICON_SIDE ||
      nHeight > os::x11::MAX_PIXMAP_ICON_SIDE ||
      cIcon->pixels.size() != size_t(nWidth) * size_t(nHeight)) {
    std::abort();
  }
  for (uint32_t nPixel : cIcon->pixels) {
    const bool bCutOut = nPixel == 0 && cMask;
    if (!bCutOut && nPixel >> 24 != 0xff) std::abort();
    if (!bCutOut && cLayout.depth == 1 && nPixel != 0xff000000 && nPixel != 0xffffffff) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // The first byte says which property the rest is.
  if (nSize == 0) return 0;
  switch (pData[0] % 3) {
    case 0:
      FuzzText({reinterpret_cast<const char*>(pData + 1), nSize - 1});
      break;
    case 1:
      FuzzIcon(pData + 1, nSize - 1);
      break;
    default:
      FuzzPixmap(pData + 1, nSize - 1);
      break;
  }
  return 0;
}
