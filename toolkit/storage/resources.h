// os::Resources: the named resources attached to an executable (or held in a bare archive file).
#pragma once

#include <cstdint>
#include <vector>

#include "core/os_string.h"
#include "storage/byte_range.h"
#include "storage/streams.h"

namespace os {

struct ResourceInfo {
  String name;
  String type;  // a MIME type, "application/octet-stream" unless the packer was told otherwise
  uint64_t size = 0;
};

class Resources {
 public:
  // Reads the resource index from `file`, which is not owned and must outlive this object and
  // every stream it hands out. `file` is either an ELF file (ELF32 or ELF64, little-endian) whose
  // section ".aresources" holds the archive, or a bare archive (storage/resource_archive.h). An
  // ELF file without that section has no resources. Throws errno_exception saying what is wrong
  // for a null or unreadable file, a file that is neither, a malformed ELF file or a corrupt
  // archive.
  explicit Resources(SeekableIO* file);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The resources in archive order.
  const std::vector<ResourceInfo>& GetResourceList() const { return m_list; }
  int CountResources() const { return static_cast<int>(m_list.size()); }

  // A new stream over the bytes of the resource called `name`, owned by the caller; null when there
  // is no such resource.
  SeekableIO* GetResourceStream(const String& name);

 private:
  SeekableIO* m_file;
  std::vector<ResourceInfo> m_list;
  std::vector<storage::ByteRange> m_ranges;  // in the file, parallel to m_list
};

}  // namespace os
