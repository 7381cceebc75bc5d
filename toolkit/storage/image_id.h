// Image ids: how a program finds the file of its own executable (to read its resources).
#pragma once

// An image is a program or library loaded into the process. The toolkit knows one image, the
// running executable, whose id is 0.
inline constexpr int IMAGE_ID_EXECUTABLE = 0;

// Returns the id of the running executable's image: always IMAGE_ID_EXECUTABLE.
int get_image_id();

// Opens the file of image `id` read-only and close-on-exec and returns the descriptor, which the
// caller owns (os::File takes it over). For the executable this is the file the kernel started,
// through /proc/self/exe, so it is found even when it was started through a symbolic link or has
// since been renamed. Returns -1 with errno set on failure: ENOENT for an unknown id, otherwise the
// error of open().
int open_image_file(int id);
