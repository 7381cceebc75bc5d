// Fuzzer for the resource index: any bytes as an executable or bare archive, every resource read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/status.h"
#include "storage/mem_file.h"
#include "storage/resources.h"

namespace {

// Reads the whole resource in sequence and checks it against its listed size and a positional
// read of the same bytes; a stream over a memory file has no reason to fail or fall short.
void ReadToEnd(os::SeekableIO& cStream, uint64_t nSize) {
  if (cStream.GetSize() != static_cast<off_t>(nSize)) std::abort();
  std::vector<uint8_t> cSequential;
  uint8_t anChunk[512];
  for (;;) {
    const ssize_t nRead = cStream.Read(anChunk, sizeof(anChunk));
    if (nRead < 0) std::abort();
    if (nRead == 0) break;
    cSequential.insert(cSequential.end(), anChunk, anChunk + nRead);
  }
  if (cSequential.size() != nSize) std::abort();
  std::vector<uint8_t> cPositional(nSize + 1);
  if (cStream.ReadPos(0, cPositional.data(), cPositional.size()) != static_cast<ssize_t>(nSize)) {
    std::abort();
  }
  cPositional.pop_back();
  if (cPositional != cSequential) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  os::MemFile cFile(std::vector<uint8_t>(pData, pData + nSize));
  try {
    os::Resources cResources(&cFile);
    for (const os::ResourceInfo& cInfo : cResources.GetResourceList()) {
      const std::unique_ptr<os::SeekableIO> pcStream(cResources.GetResourceStream(cInfo.name));
      // Names are unique, so every listed name must be found again.
      if (pcStream == nullptr) std::abort();
      ReadToEnd(*pcStream, cInfo.size);
    }
  } catch (const os::errno_exception&) {
    // A refused file is the expected answer to most inputs.
  }
  return 0;
}
