// Turns fuzzer bytes into a sequence of registry notifications with chosen names, types and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/message.h"

// Each notification is read as: a field count, then per field a name (an index into a short list
// of the names the window list reads, and a few it ignores), a type, a number of values and the
// values. Bytes that run out read as zeros, and decoding ends with the input or at
// MAX_NOTIFICATIONS, so that no input makes a run long.
inline constexpr size_t MAX_NOTIFICATIONS = 64;

std::vector<os::Message> decode_notifications(std::span<const uint8_t> cBytes);
