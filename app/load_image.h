// LoadImage: reads an image from the resource archive attached to Tarvo's own executable.
#pragma once

#include "core/os_string.h"
#include "images/bitmap_image.h"

// Returns a new image that the caller owns. When the archive holds no resource of that name the
// image is empty (it draws nothing); toolkit errors (an unreadable executable, a corrupt archive,
// data that is no image) pass on as exceptions, after everything built so far has been released.
// The same picture at 2 and 3 times its pixels is named "<name>@2x.png" and "<name>@3x.png"; of
// those the archive holds, the one a window of device scale `fScale` draws instead of the image
// (os::Bitmap::Nearest) comes along as its finer picture (os::Bitmap::SetFiner), and no other is
// decoded: none at scale 1.
os::BitmapImage* LoadImage(const os::String& cName, double fScale);
// After a change of the window's scale: `cImage`, loaded by LoadImage from `cName`, takes the
// finer picture for `fScale` in place of the one it had. Errors pass on as LoadImage's do, and
// the image is left as it was then.
void LoadFinerPicture(os::BitmapImage& cImage, const os::String& cName, double fScale);
