// LoadImage: executable file -> resource archive -> named stream -> decoded image.
#include "app/load_image.h"

#include <memory>

#include "storage/file.h"
#include "storage/image_id.h"
#include "storage/resources.h"

os::BitmapImage* LoadImage(const os::String& cName) {
  const int nImageID = get_image_id();
  std::unique_ptr<os::File> pcFile(new os::File(open_image_file(nImageID)));
  std::unique_ptr<os::Resources> pcResources(new os::Resources(pcFile.get()));
  std::unique_ptr<os::StreamableIO> pcStream(pcResources->GetResourceStream(cName));
  // Without a stream the image is built empty: the desktop button then shows nothing.
  os::BitmapImage* pcImage = new os::BitmapImage(pcStream.get(), os::IMAGE_DEFAULT);
  // The stream, then the resources object, then the file (which closes it) are released here.
  pcStream.reset();
  pcResources.reset();
  pcFile.reset();
  return pcImage;
}
