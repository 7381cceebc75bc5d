// LoadImage: reads an image from the resource archive attached to Tarvo's own executable.
#pragma once

#include "core/os_string.h"
#include "images/bitmap_image.h"

// Returns a new image that the caller owns. When the archive holds no resource of that name the
// image is empty (it draws nothing); toolkit errors (an unreadable executable, a corrupt archive,
// data that is no image) pass on as exceptions, after everything built so far has been released.
// The same picture at 2 and 3 times its pixels, named "<name>@2x.png" and "<name>@3x.png", comes
// along as the image's finer pictures (os::Bitmap::SetFiner) where the archive holds it.
os::BitmapImage* LoadImage(const os::String& cName);
