// The 584-byte record that ListPrinters and ListComPorts write for each
// printer or port, and how a listing is handed to the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quintara {

inline constexpr std::size_t kListingFirstUnits = 32;    // text 1, terminator included
inline constexpr std::size_t kListingSecondUnits = 260;  // text 2, terminator included
inline constexpr std::size_t kListingRecordBytes =
    (kListingFirstUnits + kListingSecondUnits) * sizeof(char16_t);
static_assert(kListingRecordBytes == 584);

// The first `units` code units of a text, never ending inside a surrogate pair.
std::u16string_view CutToUnits(std::u16string_view text, std::size_t units);

// Appends one zero-filled record: each text cut to fit its field with its
// terminator, in the machine's UTF-16 byte order.
void AppendListingRecord(std::vector<std::uint8_t>& records, std::u16string_view first,
                         std::u16string_view second);

// Hands the records over: stores their size in *needed, then -19 when that
// is more than `size` (buffer untouched), -1 for a NULL buffer that would
// have to hold them, else copies them and returns 0.
int DeliverListing(const std::vector<std::uint8_t>& records, void* buffer, unsigned int size,
                   int* needed);

}  // namespace quintara
