// read_bytes: reads an exact range of a SeekableIO, turning short reads and errors into exceptions.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "storage/streams.h"

namespace os::storage {

// Reads `size` bytes at `offset` without moving the stream position. A failed read throws
// errno_exception with the stream's errno; a stream that ends early throws with EBADMSG. `what`
// names the data in the message. Callers bound `size` before calling, since it is allocated.
std::vector<uint8_t> read_bytes(SeekableIO& io, uint64_t offset, uint64_t size,
                                std::string_view what);

}  // namespace os::storage
