// LoadImage: executable file -> resource archive -> named stream -> decoded image, with the
// finer pictures of it that the archive holds.
#include "app/load_image.h"

#include <memory>
#include <string>
#include <vector>

#include "core/status.h"
#include "images/png_decoder.h"
#include "storage/file.h"
#include "storage/image_id.h"
#include "storage/resources.h"

namespace {

// The scales of the finer pictures, named "<name>@2x.png" beside "<name>.png".
constexpr const char* FINER_SUFFIXES[] = {"@2x", "@3x"};

// The finer pictures of the image named `cName` that `cResources` holds; one that cannot be
// decoded is left out, and the image is drawn from the others.
std::vector<std::shared_ptr<const os::Bitmap>> FinerPictures(os::Resources& cResources,
                                                             const std::string& cName) {
  std::vector<std::shared_ptr<const os::Bitmap>> cFiner;
  const size_t nDot = cName.rfind('.');
  if (nDot == std::string::npos) return cFiner;
  for (const char* pzSuffix : FINER_SUFFIXES) {
    const std::string cFinerName = cName.substr(0, nDot) + pzSuffix + cName.substr(nDot);
    std::unique_ptr<os::SeekableIO> pcStream(cResources.GetResourceStream(cFinerName));
    if (!pcStream) continue;
    try {
      cFiner.push_back(os::DecodePng(*pcStream));
    } catch (const os::errno_exception&) {
    }
  }
  return cFiner;
}

}  // namespace

os::BitmapImage* LoadImage(const os::String& cName) {
  const int nImageID = get_image_id();
  std::unique_ptr<os::File> pcFile(new os::File(open_image_file(nImageID)));
  std::unique_ptr<os::Resources> pcResources(new os::Resources(pcFile.get()));
  std::unique_ptr<os::StreamableIO> pcStream(pcResources->GetResourceStream(cName));
  // Without a stream the image is built empty: the desktop button then shows nothing.
  std::unique_ptr<os::BitmapImage> pcImage(new os::BitmapImage(pcStream.get(), os::IMAGE_DEFAULT));
  // Strips of a larger scale draw the icon from these instead of enlarging it.
  if (os::Bitmap* pcBitmap = pcImage->LockBitmap()) {
    pcBitmap->SetFiner(FinerPictures(*pcResources, cName.str()));
  }
  // The stream, then the resources object, then the file (which closes it) are released here.
  pcStream.reset();
  pcResources.reset();
  pcFile.reset();
  return pcImage.release();
}
