#include "res/res_file.h"

#include "res/byte_reader.h"

namespace wpl::res {
namespace {

// DataSize and HeaderSize, then the smallest type and name (two ordinals)
// and the fixed fields after them.
constexpr size_t kSizeFields = 8;
constexpr size_t kFixedFields = 16;
constexpr size_t kMinHeader = kSizeFields + 4 + 4 + kFixedFields;

ResName ReadName(ByteReader& r, const char* what) {
  ResName n;
  // Peek: an ordinal starts with 0xFFFF, anything else is a string.
  ByteReader peek = r;
  if (peek.Word(what) == 0xFFFF) {
    r.Word(what);
    n.fOrdinal = true;
    n.ordinal = r.Word(what);
  } else {
    n.text = r.String(what);
  }
  return n;
}

std::string At(size_t offset) {
  return "resource entry at offset " + std::to_string(offset) + ": ";
}

bool ParseEntry(std::span<const uint8_t> file, size_t offset, ResEntry* pOut,
                size_t* pEnd, std::string* pError) {
  ByteReader sizes(file, offset);
  DWORD cbData = sizes.Dword("data size");
  DWORD cbHeader = sizes.Dword("header size");
  if (!sizes.Ok()) {
    *pError = At(offset) + "truncated header";
    return false;
  }
  size_t remaining = file.size() - offset;
  if (cbHeader < kMinHeader || cbHeader % 4 != 0) {
    *pError = At(offset) + "bad header size " + std::to_string(cbHeader);
    return false;
  }
  if (cbHeader > remaining) {
    *pError = At(offset) + "header runs past the end of the data";
    return false;
  }
  if (cbData > remaining - cbHeader) {
    *pError = At(offset) + "data of " + std::to_string(cbData) +
              " bytes runs past the end of the data";
    return false;
  }

  // The header is read on its own, so nothing in it can reach the data.
  ByteReader h(file.subspan(offset, cbHeader), kSizeFields);
  pOut->type = ReadName(h, "type");
  pOut->name = ReadName(h, "name");
  h.Align(4);
  h.Dword("data version");
  h.Word("memory flags");
  h.Word("language");
  h.Dword("version");
  h.Dword("characteristics");
  if (!h.Ok()) {
    *pError = At(offset) + "header: " + h.Error();
    return false;
  }
  pOut->data = file.subspan(offset + cbHeader, cbData);
  *pEnd = offset + cbHeader + cbData;
  return true;
}

}  // namespace

bool ParseResFile(std::span<const uint8_t> file, std::vector<ResEntry>* pOut,
                  std::string* pError) {
  pOut->clear();
  ResEntry marker;
  size_t end = 0;
  if (!ParseEntry(file, 0, &marker, &end, pError)) {
    *pError = "not a .res file: " + *pError;
    return false;
  }
  if (!marker.data.empty() || !marker.type.fOrdinal ||
      marker.type.ordinal != 0 || !marker.name.fOrdinal ||
      marker.name.ordinal != 0) {
    *pError = "not a .res file: it does not start with the empty entry";
    return false;
  }
  std::vector<ResEntry> entries;
  // Entries start DWORD aligned; the last one's padding may be missing.
  for (size_t offset = (end + 3) / 4 * 4; offset < file.size();
       offset = (end + 3) / 4 * 4) {
    ResEntry e;
    if (!ParseEntry(file, offset, &e, &end, pError)) return false;
    entries.push_back(std::move(e));
  }
  *pOut = std::move(entries);
  return true;
}

}  // namespace wpl::res
