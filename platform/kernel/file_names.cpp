#include "kernel/file_names.h"

#include <dirent.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "charset/cp1252.h"

namespace wpl::kernel {
namespace {

// Case folding in the Windows character set: ASCII, the accented capitals
// at 0xC0-0xDE (but the multiplication sign), and the four at 0x8A-0x9F.
unsigned char Fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
      return static_cast<unsigned char>(c + 16);
    case 0x9F:
      return 0xFF;
    default:
      return c;
  }
}

bool SameBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(static_cast<unsigned char>(a[i])) !=
        Fold(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// DOS reads "NOTES." as NOTES without an extension.
std::string_view WithoutTrailingDots(std::string_view base) {
  size_t end = base.find_last_not_of('.');
  return end == std::string_view::npos ? base : base.substr(0, end + 1);
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The entry of dir whose name, read as the program reads names, matches
// base regardless of case; the first in byte order when several do, so the
// answer does not depend on the directory's order.
std::optional<std::string> FindBlind(const std::string& dir,
                                     std::string_view base) {
  DIR* pDir = opendir(dir.c_str());
  if (!pDir) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* pEnt = readdir(pDir)) {
    std::string_view entry = pEnt->d_name;
    if (SameBlind(ProgramNameOf(entry), base) && (!found || entry < *found))
      found = std::string(entry);
  }
  closedir(pDir);
  return found;
}

}  // namespace

std::string ProgramNameOf(std::string_view hostPath) {
  std::optional<std::string> cp1252 = Cp1252FromUtf8Exact(hostPath);
  return cp1252 ? *cp1252 : std::string(hostPath);
}

std::string HostPathOf(std::string_view name) {
  size_t slash = name.rfind('/');
  std::string_view dirPart =
      slash == std::string_view::npos ? "" : name.substr(0, slash + 1);
  std::string_view base =
      slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (base.empty()) return std::string(name);
  std::string dir = Utf8FromCp1252(dirPart);
  std::string_view bare = WithoutTrailingDots(base);

  // The name as a Linux tool writes it, then as the program's own bytes;
  // the literal trailing dot last.
  std::vector<std::string> exact{Utf8FromCp1252(bare), std::string(bare)};
  if (bare != base) exact.emplace_back(base);
  for (const std::string& candidate : exact) {
    if (Exists(dir + candidate)) return dir + candidate;
  }
  std::string dirToRead = dir.empty() ? "." : dir;
  for (std::string_view wanted : {bare, base}) {
    if (std::optional<std::string> entry = FindBlind(dirToRead, wanted))
      return dir + *entry;
  }
  return dir + exact.front();
}

}  // namespace wpl::kernel
