// ZPL graphic data: ASCII hex with the run-length letters, base64 (:B64:)
// and zlib-compressed base64 (:Z64:), and raw binary rows.
#include <zlib.h>

#include <algorithm>

#include "zpl/zpl_format.h"

namespace quintara::render::zpl {
namespace {

// Twice the widest page, in bytes. The division by 8 comes first, so an odd remainder of dots is
// dropped before doubling.
constexpr int kMaxBytesPerRow = kMaxPageWidth / 8 * 2;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Stops at '=' or ':', so nothing after the encoded part is decoded, and skips other characters
// outside the alphabet, such as line breaks.
std::string Base64(std::string_view text) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else if (c == '=' || c == ':')
      break;
    else
      continue;
    // Old bits are never cleared: they shift out at the top, which is well defined for unsigned,
    // and the 0xFF mask below hides the rest.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // For "TW" the values 19 and 22 make 1238 in 12 bits; shifted right by 4 that gives 77, 'M',
      // and 4 bits wait for the next character.
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

// At most `limit` bytes inflated; empty when the data is not zlib.
std::string Inflate(const std::string& in, std::size_t limit) {
  // Zeroed fields make zlib use its default allocators.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  std::string out;
  char chunk[16384];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  int rc = Z_OK;
  // Testing the size between chunks bounds memory however far the data expands: at most one chunk
  // beyond the limit is held before the trim.
  while (rc == Z_OK && out.size() < limit) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    // Appended before rc is tested, so the bytes decoded ahead of an error or the stream's end are
    // kept.
    out.append(chunk, sizeof chunk - z.avail_out);
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  inflateEnd(&z);
  if (out.size() > limit) out.resize(limit);
  return out;
}

// `bytes` must hold at least rows * bytesPerRow bytes, as DrawRows gets a bare pointer. Callers
// round the row count down, so 10 bytes at 4 per row give 2 rows and the last 2 bytes are left
// out.
Bitmap FromRows(std::string_view bytes, int bytesPerRow, int rows) {
  Bitmap out(bytesPerRow * 8, rows);
  out.DrawRows(reinterpret_cast<const std::uint8_t*>(bytes.data()),
               static_cast<std::size_t>(bytesPerRow), bytesPerRow * 8, rows, 0, 0, Put::kReplace);
  return out;
}

}  // namespace

Bitmap DecodeGraphic(char format, std::string_view data, int bytesPerRow, long totalBytes,
                     int maxRows, std::string& note) {
  note.clear();
  // Must come before the division below, which a zero would break.
  if (bytesPerRow < 1 || bytesPerRow > kMaxBytesPerRow) {
    note = "bytes per row " + std::to_string(bytesPerRow) + " out of range";
    return Bitmap();
  }
  const long rowsWanted = std::max(0L, totalBytes / bytesPerRow);
  const int rowLimit = static_cast<int>(std::min<long>(rowsWanted, maxRows));
  if (rowsWanted > maxRows) note = "graphic taller than the label: cut";
  const std::size_t limit =
      static_cast<std::size_t>(rowLimit) * static_cast<std::size_t>(bytesPerRow);
  if (format == 'B' || format == 'C') {
    const std::size_t have = std::min(limit, data.size());
    if (have < limit) note = "graphic data shorter than its size";
    return FromRows(data.substr(0, have), bytesPerRow,
                    static_cast<int>(have / static_cast<std::size_t>(bytesPerRow)));
  }
  if (data.substr(0, 5) == ":B64:" || data.substr(0, 5) == ":Z64:") {
    std::string bytes = Base64(data.substr(5));
    if (data[1] == 'Z') bytes = Inflate(bytes, limit);
    if (bytes.size() > limit) bytes.resize(limit);
    if (bytes.size() < limit) note = "graphic data shorter than its size";
    return FromRows(bytes, bytesPerRow,
                    static_cast<int>(bytes.size() / static_cast<std::size_t>(bytesPerRow)));
  }
  // ASCII hex: G-Y repeat the next digit 1-19 times, g-z 20-400 times; ','
  // ends the row with 0s, '!' with 1s, ':' repeats the row before.
  std::string rows;
  // The limit comes from the size the command states, so the reservation is capped at 1 MiB and
  // grows further only with real data.
  rows.reserve(std::min<std::size_t>(limit, 1 << 20));
  // Starting as zeros makes a ':' before any finished row give a blank one.
  std::string row, previous(static_cast<std::size_t>(bytesPerRow) * 2, '0');
  const std::size_t nibbles = static_cast<std::size_t>(bytesPerRow) * 2;
  int repeat = 0;
  auto endRow = [&] {
    for (std::size_t i = 0; i + 1 < row.size(); i += 2)
      rows += static_cast<char>(HexValue(row[i]) * 16 + HexValue(row[i + 1]));
    previous = row;
    row.clear();
  };
  for (char c : data) {
    if (rows.size() >= limit) break;
    if (c >= 'G' && c <= 'Y') {
      // Counts add up until a digit uses them: "gJF" is 20 + 4, so 24 F digits.
      repeat += c - 'F';
    } else if (c >= 'g' && c <= 'z') {
      repeat += (c - 'f') * 20;
    } else if (c == ',' || c == '!') {
      row.resize(nibbles, c == ',' ? '0' : 'F');
      endRow();
      repeat = 0;
    } else if (c == ':') {
      row = previous;
      endRow();
      repeat = 0;
    } else if (HexValue(c) >= 0) {
      // A run is cut at the row's end and does not spill over: with 4 digits to a row and 2
      // already there, "MF" asks for 7 but adds 2. No count means one digit.
      const std::size_t count = std::min<std::size_t>(std::max(repeat, 1), nibbles - row.size());
      row.append(count, c);
      repeat = 0;
      // Ending a full row at once leaves room for at least one digit whenever the next arrives.
      if (row.size() == nibbles) endRow();
    }
  }
  if (rows.size() > limit) rows.resize(limit);
  // Keeps the note about a cut graphic if one was set above.
  if (rows.size() < limit && note.empty()) note = "graphic data shorter than its size";
  return FromRows(rows, bytesPerRow,
                  static_cast<int>(rows.size() / static_cast<std::size_t>(bytesPerRow)));
}

}  // namespace quintara::render::zpl
