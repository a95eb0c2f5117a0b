/*
 * Keeps the program's parsed resource entries in one process-wide list that SetProgramResources
 * replaces as a whole. Lookups scan it from the front, so the first match in file order wins. The
 * spans Find returns point into the registered blob, not into the list.
 */
#include "res/resources.h"

#include <string>
#include <vector>

#include "charset/cp1252.h"
#include "res/res_file.h"
#include "report/report.h"

namespace wpl::res {
namespace {

std::vector<ResEntry>& ProgramEntries() {
  static std::vector<ResEntry> entries;
  return entries;
}

unsigned g_generation = 0;

char16_t UpperAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Names are ASCII in practice; other bytes are taken as Latin-1.
bool SameName(const std::u16string& stored, const char* name) {
  size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    if (i == stored.size()) return false;
    char16_t c = static_cast<unsigned char>(name[i]);
    if (UpperAscii(c) != UpperAscii(stored[i])) return false;
  }
  // Both must end together: "AB" does not match a stored "ABC".
  return i == stored.size();
}

// "#123" names ordinal 123, as MAKEINTRESOURCE(123) does.
std::optional<WORD> OrdinalOfName(const char* name) {
  if (name[0] != '#' || name[1] == '\0') return std::nullopt;
  unsigned value = 0;
  for (const char* p = name + 1; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(*p - '0');
    // Testing after each digit keeps value at 655359 or less, so it cannot overflow; "#65536" is
    // no ordinal and is compared as text.
    if (value > 0xFFFF) return std::nullopt;
  }
  return static_cast<WORD>(value);
}

}  // namespace

bool SetProgramResources(ResourceBlob blob) {
  // Counted before parsing, because a refused blob changes the resources too: it empties the list.
  ++g_generation;
  std::vector<ResEntry> entries;
  std::string error;
  if (!ParseResFile({blob.data, blob.size}, &entries, &error)) {
    wpl::Report("the program's resources are refused: %s", error.c_str());
    ProgramEntries().clear();
    return false;
  }
  ProgramEntries() = std::move(entries);
  return true;
}

unsigned Generation() { return g_generation; }

std::optional<std::span<const uint8_t>> Find(WORD type, LPCSTR name) {
  // Null would otherwise pass IsOrdinalName and be looked up as ordinal 0.
  if (name == nullptr) return std::nullopt;
  // The pointer test comes first because an ordinal is no address, and OrdinalOfName reads through
  // its argument.
  const std::optional<WORD> ordinal =
      IsOrdinalName(name) ? static_cast<WORD>(reinterpret_cast<uintptr_t>(name))
                          : OrdinalOfName(name);
  for (const ResEntry& e : ProgramEntries()) {
    if (!e.type.fOrdinal || e.type.ordinal != type) continue;
    bool match = ordinal ? (e.name.fOrdinal && e.name.ordinal == *ordinal)
                         : (!e.name.fOrdinal && SameName(e.name.text, name));
    if (match) return e.data;
  }
  return std::nullopt;
}

std::optional<std::string> FirstName(WORD type) {
  for (const ResEntry& e : ProgramEntries()) {
    if (!e.type.fOrdinal || e.type.ordinal != type) continue;
    if (e.name.fOrdinal) return "#" + std::to_string(e.name.ordinal);
    return Cp1252FromUtf16(e.name.text);
  }
  return std::nullopt;
}

bool IsOrdinalName(LPCSTR name) {
  // MAKEINTRESOURCE stores the 16-bit ordinal as the pointer's value, so text must lie above
  // 0xFFFF.
  return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}

std::string NameForMessages(LPCSTR name) {
  if (IsOrdinalName(name)) {
    return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  }
  return name;
}

}  // namespace wpl::res
