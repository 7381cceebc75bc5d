// LoadImage: executable file -> resource archive -> named stream -> decoded image, with the
// finer picture of it that the window's scale draws.
#include "app/load_image.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/device_scale.h"
#include "core/status.h"
#include "images/nearest_picture.h"
#include "images/png_decoder.h"
#include "storage/file.h"
#include "storage/image_id.h"
#include "storage/resources.h"

namespace {

// The finer pictures, "<name>@2x.png" and "<name>@3x.png" beside "<name>.png", by how many times
// the image's pixels they have.
struct Finer {
  const char* pzSuffix;
  int nTimes;
};
constexpr Finer FINER[] = {{"@2x", 2}, {"@3x", 3}};

// The executable's resource archive, open while it lives.
struct Archive {
  Archive() : cFile(open_image_file(get_image_id())), cResources(&cFile) {}
  os::File cFile;
  os::Resources cResources;
};

// The finer picture of the image named `cName`, of `cSize` pixels, that a window of `fScale`
// draws in its place: of those the archive holds, the ones that suit the device pixels better
// than the image itself are tried in the order Bitmap::Nearest prefers them, and the first that
// decodes is it. Null when none suits better (at scale 1) or none decodes.
std::shared_ptr<const os::Bitmap> FinerPicture(os::Resources& cResources, const std::string& cName,
                                               os::IPoint cSize, double fScale) {
  const size_t nDot = cName.rfind('.');
  if (nDot == std::string::npos || cSize.x <= 0 || cSize.y <= 0) return nullptr;
  const os::DeviceScale cScale(fScale);
  const os::PictureSize cWanted{cScale.Length(cSize.x), cScale.Length(cSize.y)};
  const os::PictureSize cOwn{cSize.x, cSize.y};
  std::vector<Finer> cSuiting;
  for (const Finer& sFiner : FINER) {
    const os::PictureSize cFiner{int64_t(cSize.x) * sFiner.nTimes,
                                 int64_t(cSize.y) * sFiner.nTimes};
    if (os::suits_better(cFiner, cOwn, cWanted)) cSuiting.push_back(sFiner);
  }
  std::stable_sort(cSuiting.begin(), cSuiting.end(), [&](const Finer& a, const Finer& b) {
    return os::suits_better({int64_t(cSize.x) * a.nTimes, int64_t(cSize.y) * a.nTimes},
                            {int64_t(cSize.x) * b.nTimes, int64_t(cSize.y) * b.nTimes}, cWanted);
  });
  for (const Finer& sFiner : cSuiting) {
    const std::string cFinerName = cName.substr(0, nDot) + sFiner.pzSuffix + cName.substr(nDot);
    std::unique_ptr<os::SeekableIO> pcStream(cResources.GetResourceStream(cFinerName));
    if (!pcStream) continue;
    try {
      return os::DecodePng(*pcStream);
    } catch (const os::errno_exception&) {
      // One that cannot be decoded is passed over for the next.
    }
  }
  return nullptr;
}

// Gives `cBitmap` the finer picture for `fScale`, or none.
void UseFinerPicture(os::Bitmap& cBitmap, os::Resources& cResources, const std::string& cName,
                     double fScale) {
  std::vector<std::shared_ptr<const os::Bitmap>> cFiner;
  if (auto pcFiner = FinerPicture(cResources, cName, cBitmap.GetSize(), fScale)) {
    cFiner.push_back(std::move(pcFiner));
  }
  cBitmap.SetFiner(std::move(cFiner));
}

}  // namespace

os::BitmapImage* LoadImage(const os::String& cName, double fScale) {
  Archive cArchive;
  std::unique_ptr<os::StreamableIO> pcStream(cArchive.cResources.GetResourceStream(cName));
  // Without a stream the image is built empty: the desktop button then shows nothing.
  std::unique_ptr<os::BitmapImage> pcImage(new os::BitmapImage(pcStream.get(), os::IMAGE_DEFAULT));
  pcStream.reset();
  // Strips of a larger scale draw the icon from this instead of enlarging it.
  if (os::Bitmap* pcBitmap = pcImage->LockBitmap()) {
    UseFinerPicture(*pcBitmap, cArchive.cResources, cName.str(), fScale);
  }
  return pcImage.release();
}

void LoadFinerPicture(os::BitmapImage& cImage, const os::String& cName, double fScale) {
  os::Bitmap* pcBitmap = cImage.LockBitmap();
  if (pcBitmap == nullptr) return;
  Archive cArchive;
  UseFinerPicture(*pcBitmap, cArchive.cResources, cName.str(), fScale);
}
