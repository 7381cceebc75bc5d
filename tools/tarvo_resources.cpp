// tarvo-resources: packs files into a resource archive, or lists the resources of a file.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/status.h"
#include "pack_argument.h"
#include "storage/file.h"
#include "storage/resource_archive_writer.h"
#include "storage/resources.h"

namespace {

// Runs one of two commands: pack gathers files into an archive in memory and then writes it out,
// and list prints what a file holds. Failing file operations throw errno_exception, which main
// turns into a message and exit code 1; wrong usage, including a malformed pack argument, gives 2.
constexpr char kUsage[] =
    "usage: tarvo-resources pack OUT NAME=FILE[:TYPE] ...\n"
    "       tarvo-resources list FILE\n"
    "pack writes a resource archive holding each FILE under NAME (type TYPE, by default\n"
    "application/octet-stream); list prints name, type and size of each resource of an ELF file\n"
    "(its section .aresources) or of an archive.\n";

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::vector<uint8_t> read_file(const std::string& path) {
  os::File file(path);
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    ssize_t got = file.Read(chunk, sizeof chunk);
    // File returns a failed call's error as a negative errno value, hence the sign change here and
    // in write_file.
    if (got < 0) {
      throw os::errno_exception(
          "cannot read " + path + ": " + std::strerror(static_cast<int>(-got)),
          static_cast<int>(-got));
    }
    if (got == 0) return bytes;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  os::File file(path, O_WRONLY | O_CREAT | O_TRUNC);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = file.Write(bytes.data() + done, bytes.size() - done);
    // A write that makes no progress is reported as EIO; otherwise the loop would never end.
    if (put <= 0) {
      int error = put < 0 ? static_cast<int>(-put) : EIO;
      throw os::errno_exception("cannot write " + path + ": " + std::strerror(error), error);
    }
    done += static_cast<size_t>(put);
  }
}

int pack(const std::string& out, const std::vector<std::string>& arguments) {
  os::ResourceArchiveWriter writer;
  for (const std::string& argument : arguments) {
    auto parsed = tarvo_resources::parse_pack_argument(argument, exists);
    if (!parsed) {
      std::fprintf(stderr, "tarvo-resources: '%s' is not NAME=FILE[:TYPE]\n", argument.c_str());
      return 2;
    }
    // Each input is read before any output is opened, so a bad argument or unreadable file leaves
    // OUT untouched.
    writer.Add(parsed->name, parsed->type, read_file(parsed->path));
  }
  // Written aside and renamed, so that a failed run never leaves a partial archive behind.
  std::string temporary = out + ".tmp";
  // The temporary name lies in OUT's own folder, since rename cannot move a file between file
  // systems.
  write_file(temporary, writer.Build());
  if (std::rename(temporary.c_str(), out.c_str()) != 0) {
    // Saved first, because remove may overwrite errno.
    int error = errno;
    std::remove(temporary.c_str());
    throw os::errno_exception("cannot rename " + temporary + ": " + std::strerror(error), error);
  }
  return 0;
}

int list(const std::string& path) {
  os::File file(path);
  // Works through a pointer to the file, which is declared first and so destroyed last.
  os::Resources resources(&file);
  for (const os::ResourceInfo& info : resources.GetResourceList()) {
    std::printf("%s\t%s\t%llu\n", info.name.c_str(), info.type.c_str(),
                static_cast<unsigned long long>(info.size));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // OUT alone is enough, so packing no files is accepted and builds an archive with nothing
    // added.
    if (args.size() >= 2 && args[0] == "pack") {
      return pack(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    if (args.size() == 2 && args[0] == "list") return list(args[1]);
  } catch (const os::errno_exception& e) {
    std::fprintf(stderr, "tarvo-resources: %s\n", e.what());
    return 1;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
