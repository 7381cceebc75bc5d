// os::ResourceArchiveWriter: collects named resources and lays them out as a resource archive.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/os_string.h"

namespace os {

// The type of a resource added without one.
inline constexpr char RESOURCE_TYPE_DEFAULT[] = "application/octet-stream";

class ResourceArchiveWriter {
 public:
  // Adds a resource. Throws errno_exception (EINVAL) for a name or type that the archive format
  // cannot hold (see storage/resource_archive.h), EEXIST for a name already added, and EFBIG when
  // the archive would grow past 4 GiB, the limit of its 32-bit offsets.
  void Add(const String& name, const String& type, std::vector<uint8_t> data);

  // The complete archive: header, index in the order of Add, then the data.
  std::vector<uint8_t> Build() const;

 private:
  struct Item {
    std::string name;
    std::string type;
    std::vector<uint8_t> data;
  };
  std::vector<Item> m_items;
  std::set<std::string> m_names;
  uint64_t m_index_size = 0;
  uint64_t m_data_size = 0;
};

}  // namespace os
