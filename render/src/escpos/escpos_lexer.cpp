// The length of every ESC/POS command the renderer knows, stated once: the
// fixed part read before anything else (its header), and for commands whose
// length their parameters give, the rule that works it out from the header.
#include "escpos/escpos_lexer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace quintara::render::escpos {
namespace {

using Frame = Piece::Frame;

// Where a command ends, worked out from its bytes (the job from the
// command's first byte on, as far as it goes).
struct Extent {
  std::size_t length;
  Frame frame = Frame::kWhole;
  bool named = true;  // for kUnknown: whether its form is one the command's row names
};
// The job ends before the length can be known.
constexpr std::size_t kOpen = std::numeric_limits<std::size_t>::max();

using Tail = Extent (*)(const Piece& command);

struct LengthRow {
  Key key;
  std::size_t header;  // bytes read before anything else; the whole command without a tail
  Tail tail = nullptr;
};

Extent Plain(std::size_t length) {
  return {length};
}

// ESC & and US ESC &: a definition after `at` bytes.
template <std::size_t at>
Extent UserCharacters(const Piece& c) {
  const std::size_t length = UserCharactersLength(c.bytes.subspan(at));
  return Plain(length == 0 ? kOpen : at + length);
}

// ESC * m nL nH: nL + nH * 256 columns of one byte, or of three in the
// 24-dot modes.
Extent ColumnImage(const Piece& c) {
  return Plain(5 + std::size_t(c.Word(3)) * (c.B(2) >= 32 ? 3 : 1));
}

// ESC D: up to 32 stops, ended by NUL; the byte after the 32nd is looked
// at (it must be there) but belongs to the next command unless it is NUL.
Extent TabStops(const Piece& c) {
  std::size_t k = 2;
  while (c.Have(k + 1) && c.B(k) != 0 && k < 2 + 32) ++k;
  if (!c.Have(k + 1)) return Plain(kOpen);
  return Plain(k + (c.B(k) == 0 ? 1 : 0));
}

// GS ( x pL pH and pL + pH * 256 bytes; the short form of GS ( k apart.
Extent Parenthesised(const Piece& c) {
  if (ShortSymbolForm(c)) {
    const std::uint8_t fn = c.B(4);
    if (fn == 0x81) return Plain(5);
    if (fn == 0x67 || fn == 0x69) return Plain(6);
    if (!c.Have(7)) return Plain(kOpen);
    return Plain(7 + static_cast<std::size_t>(c.Word(5)));
  }
  const std::size_t length = 5 + static_cast<std::size_t>(c.Word(3));
  // A symbol function without its cn and fn is not one.
  if (c.B(2) == 'k' && length < 7 && c.Have(length)) return {length, Frame::kUnknown};
  return Plain(length);
}

// GS 8 L p1 p2 p3 p4: four length bytes.
Extent LongGraphics(const Piece& c) {
  if (c.B(2) != 'L') return {3, Frame::kUnknown, false};
  return Plain(7 + (static_cast<std::size_t>(c.B(3)) | (std::size_t{c.B(4)} << 8) |
                    (std::size_t{c.B(5)} << 16) | (std::size_t{c.B(6)} << 24)));
}

// GS * x y: x * y * 8 bytes.
Extent DownloadedImage(const Piece& c) {
  return Plain(4 + std::size_t{c.B(2)} * c.B(3) * 8);
}

// GS V m, and a feed count after the modes that feed before cutting.
Extent Cut(const Piece& c) {
  const int m = c.B(2);
  return Plain(m == 65 || m == 66 || m == 97 || m == 98 || m == 103 || m == 104 ? 4 : 3);
}

// GS k m: NUL-ended data for m 0-6, a length byte before it for the others.
Extent Barcode(const Piece& c) {
  if (c.B(2) <= 6) {
    std::size_t k = 3;
    while (c.Have(k + 1) && c.B(k) != 0) ++k;
    return Plain(c.Have(k + 1) ? k + 1 : kOpen);
  }
  if (!c.Have(4)) return Plain(kOpen);
  return Plain(4 + std::size_t{c.B(3)});
}

// GS v 0 m xL xH yL yH: x bytes in each of y rows.
Extent RasterImage(const Piece& c) {
  if (c.B(2) != '0') return {3, Frame::kUnknown, false};
  return Plain(8 + std::size_t(c.Word(4)) * std::size_t(c.Word(6)));
}

// FS q n: n images, each xL xH yL yH and x * y * 8 bytes.
Extent NvImages(const Piece& c) {
  std::size_t at = 3;
  for (int i = 1; i <= c.B(2); ++i) {
    if (!c.Have(at + 4)) return Plain(kOpen);
    at += 4 + std::size_t(c.Word(at)) * std::size_t(c.Word(at + 2)) * 8;
    if (!c.Have(at)) return Plain(kOpen);
  }
  return Plain(at);
}

// US ESC US 00: a firmware upgrade frame; after the data header (stage 2)
// everything is firmware.
Extent FirmwareFrame(const Piece& c) {
  return Plain(c.B(7) == 0x02 ? c.bytes.size() : 12);
}

using namespace keys;

// clang-format off
const LengthRow kLengths[] = {
    {Control(kLf), 1}, {Control(kCr), 1}, {Control(kHt), 1}, {Control(kNul), 1},
    {Control(kFf), 1}, {Control(kCan), 1},
    {D(0x04), 3}, {D(0x05), 3}, {D(0x14), 5},
    {E('@'), 2}, {E('!'), 3}, {E(' '), 3}, {E('$'), 4}, {E('\\'), 4}, {E('%'), 3},
    {E('&'), 2, UserCharacters<2>}, {E('*'), 5, ColumnImage}, {E('-'), 3}, {E('2'), 2},
    {E('3'), 3}, {E('='), 3}, {E('?'), 3}, {E('D'), 2, TabStops}, {E('E'), 3}, {E('G'), 3},
    {E('J'), 3}, {E('K'), 3}, {E('e'), 3}, {E('L'), 2}, {E('M'), 3}, {E('R'), 3}, {E('S'), 2},
    {E('T'), 3}, {E('U'), 3}, {E('V'), 3}, {E('W'), 10}, {E('a'), 3}, {E('c'), 4}, {E('d'), 3},
    {E('i'), 2}, {E('m'), 2}, {E('p'), 5}, {E('t'), 3}, {E('u'), 3}, {E('v'), 2}, {E('{'), 3},
    {E('r'), 3}, {E('l'), 3}, {E(kFf), 2},
    {G('!'), 3}, {G('$'), 4}, {G('('), 5, Parenthesised}, {G('8'), 7, LongGraphics},
    {G('*'), 4, DownloadedImage}, {G('/'), 3}, {G('B'), 3}, {G('H'), 3}, {G('I'), 3},
    {G('L'), 4}, {G('P'), 4}, {G('V'), 3, Cut}, {G('W'), 4}, {G('\\'), 4}, {G('a'), 3},
    {G('b'), 3}, {G('E'), 3}, {G('T'), 3}, {G('z'), 4}, {G('f'), 3}, {G('h'), 3}, {G('w'), 3},
    {G('r'), 3}, {G('k'), 3, Barcode}, {G('v'), 8, RasterImage}, {G(kFf), 2}, {G(':'), 2},
    {G('^'), 5},
    {F('p'), 4}, {F('q'), 3, NvImages}, {F('!'), 3}, {F('C'), 3}, {F('W'), 3}, {F('-'), 3},
    {F('&'), 2}, {F('.'), 2}, {F('S'), 4},
    {U('%'), 4}, {U('&'), 3, UserCharacters<3>},
    {U(kUs, 'g'), 4}, {U(kUs, 0x80), 8}, {U(kUs, 0x81), 9}, {U(kUs, 0x82), 9},
    {U(kUs, 0x00), 12, FirmwareFrame},
};
// clang-format on

// The rows by prefix and code (the US ESC US frames by the byte after them).
const LengthRow* FindLength(Key key) {
  static const auto kIndex = [] {
    std::array<std::array<const LengthRow*, 256>, kKeySlots> index{};
    for (const LengthRow& row : kLengths) index[KeySlot(row.key)][KeyByte(row.key)] = &row;
    return index;
  }();
  return kIndex[KeySlot(key)][KeyByte(key)];
}

const char* PrefixName(std::uint8_t prefix) {
  return prefix == kEsc   ? "ESC"
         : prefix == kGs  ? "GS"
         : prefix == kFs  ? "FS"
         : prefix == kDle ? "DLE"
                          : "US";
}

void Framed(Piece& piece, Frame frame, std::size_t length, const char* name = nullptr) {
  piece.frame = frame;
  piece.length = length;
  if (name != nullptr) piece.name = name;
}

}  // namespace

std::string CodeName(std::uint8_t prefix, std::uint8_t code) {
  char name[24];
  if (code > 0x20 && code < 0x7F)
    std::snprintf(name, sizeof name, "%s %c", PrefixName(prefix), code);
  else
    std::snprintf(name, sizeof name, "%s %02X", PrefixName(prefix), code);
  return name;
}

std::size_t UserCharactersLength(Bytes data) {
  if (data.size() < 3) return 0;
  const int y = data[0], c1 = data[1], c2 = data[2];
  std::size_t at = 3;
  for (int c = c1; c <= c2; ++c) {
    if (at >= data.size()) return 0;
    at += 1 + std::size_t{data[at]} * static_cast<std::size_t>(y);
    if (at > data.size()) return 0;
  }
  return at;
}

bool ShortSymbolForm(const Piece& c) {
  return c.B(2) == 'k' && c.B(3) == 0x30 &&
         (c.B(4) == 0x67 || c.B(4) == 0x69 || c.B(4) == 0x80 || c.B(4) == 0x81);
}

namespace {

// Frames `piece`, whose offset and bytes (to the end of the job) are set.
void FramePiece(Piece& piece) {
  const std::uint8_t c = piece.B(0);
  if (c >= 0x20) {
    std::size_t n = 1;
    while (n < piece.bytes.size() && piece.B(n) >= 0x20) ++n;
    return Framed(piece, Frame::kText, n);
  }
  const std::size_t rest = piece.bytes.size();
  if (c == kEsc && rest >= sizeof kLabelStatusRequest &&
      std::equal(std::begin(kLabelStatusRequest), std::end(kLabelStatusRequest),
                 piece.bytes.begin())) {
    piece.key = {kEsc, '!', kLabelStatusForm};
    piece.bytes = piece.bytes.first(sizeof kLabelStatusRequest);
    return Framed(piece, Frame::kWhole, sizeof kLabelStatusRequest);
  }
  switch (c) {
    case kEsc:
    case kGs:
    case kFs:
    case kDle:
      if (rest < 2) return Framed(piece, Frame::kCut, rest, PrefixName(c));
      piece.key = {c, piece.B(1)};
      if (FindLength(piece.key) == nullptr) return Framed(piece, Frame::kUnknown, 2);
      break;
    case kUs:
      // The printer-specific frames: US ESC US cmd ..., US ESC % n, US ESC & ...
      if (rest < 3) return Framed(piece, Frame::kCut, rest, "US");
      if (piece.B(1) != kEsc) return Framed(piece, Frame::kUnknown, 1, "US");
      if (piece.B(2) == kUs) {
        if (rest < 4) return Framed(piece, Frame::kCut, rest, "US ESC US");
        piece.key = {kUs, kUs, piece.B(3)};
        if (FindLength(piece.key) == nullptr) return Framed(piece, Frame::kUnknown, 4, "US ESC US");
      } else {
        piece.key = {kUs, piece.B(2)};
        if (FindLength(piece.key) == nullptr) return Framed(piece, Frame::kUnknown, 3, "US ESC");
      }
      break;
    default: {
      piece.key = Control(c);
      if (FindLength(piece.key) == nullptr) {
        char name[16];
        std::snprintf(name, sizeof name, "control %02X", c);
        return Framed(piece, Frame::kUnknown, 1, name);
      }
    }
  }
  const LengthRow& row = *FindLength(piece.key);  // found above
  if (rest < row.header) {
    piece.named = false;
    return Framed(piece, Frame::kCut, rest);
  }
  const Extent extent = row.tail != nullptr ? row.tail(piece) : Plain(row.header);
  piece.named = extent.named;
  if (extent.frame == Frame::kUnknown) return Framed(piece, Frame::kUnknown, extent.length);
  if (extent.length > rest) return Framed(piece, Frame::kCut, rest);
  piece.bytes = piece.bytes.first(extent.length);
  return Framed(piece, Frame::kWhole, extent.length);
}

}  // namespace

Piece Lex(Bytes job, std::size_t at) {
  Piece piece;
  piece.offset = at;
  piece.bytes = job.subspan(at);
  FramePiece(piece);
  return piece;
}

}  // namespace quintara::render::escpos
