/*
 * Builds fixed-size records of two UTF-16 texts in one byte vector and copies the finished vector
 * to a caller's buffer. PutText checks no bounds; the cut that AppendListingRecord makes first
 * keeps each text inside its field.
 */
#include "ports/listing_record.h"

#include <cstring>
#include <limits>

#include "quintara.h"

namespace quintara {
namespace {

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

void PutText(std::uint8_t* field, std::u16string_view text) {
  std::memcpy(field, text.data(), text.size() * sizeof(char16_t));
}

}  // namespace

std::u16string_view CutToUnits(std::u16string_view text, std::size_t units) {
  if (text.size() <= units) return text;
  std::u16string_view cut = text.substr(0, units);
  // A high surrogate in last place has lost its other half to the cut, so a cut to 31 units may
  // return 30.
  if (!cut.empty() && IsHighSurrogate(cut.back())) cut.remove_suffix(1);
  return cut;
}

void AppendListingRecord(std::vector<std::uint8_t>& records, std::u16string_view first,
                         std::u16string_view second) {
  const std::size_t start = records.size();
  records.resize(start + kListingRecordBytes, 0);
  // Taken after the resize, which may move the storage.
  std::uint8_t* record = records.data() + start;
  PutText(record, CutToUnits(first, kListingFirstUnits - 1));
  PutText(record + kListingFirstUnits * sizeof(char16_t),
          CutToUnits(second, kListingSecondUnits - 1));
}

int DeliverListing(const std::vector<std::uint8_t>& records, void* buffer, unsigned int size,
                   int* needed) {
  // A listing too large for the count is refused rather than misreported.
  if (records.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return QUINTARA_ERROR_NO_MEMORY;
  *needed = static_cast<int>(records.size());
  // The size is already stored, so a refused caller knows how much to allocate.
  if (records.size() > size) return QUINTARA_ERROR_BUFFER_SMALL;
  if (records.empty()) return QUINTARA_OK;
  if (buffer == nullptr) return QUINTARA_ERROR_ARGUMENT;
  std::memcpy(buffer, records.data(), records.size());
  return QUINTARA_OK;
}

}  // namespace quintara
