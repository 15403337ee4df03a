// ESC/POS framing: where each piece of a job begins and ends. A piece is a
// run of text, a control byte, or a command: its prefix (ESC, GS, FS, DLE,
// the US ESC frames), its code and its parameters, whose length the table
// in escpos_lexer.cpp states once per command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quintara::render::escpos {

using Bytes = std::span<const std::uint8_t>;

inline constexpr std::uint8_t kNul = 0x00, kHt = 0x09, kLf = 0x0A, kFf = 0x0C, kCr = 0x0D,
                              kDle = 0x10, kCan = 0x18, kEsc = 0x1B, kFs = 0x1C, kGs = 0x1D,
                              kUs = 0x1F;

// What picks a command: its prefix (0 for a control byte), the code after it
// and, for the US ESC US frames, the byte after that. For US ESC frames the
// code is the byte after US ESC.
struct Key {
  std::uint8_t prefix = 0, code = 0;
  int sub = -1;  // -1: any
  constexpr bool operator==(const Key&) const = default;
};

// Keys as the command tables write them: E('!') is ESC !, G('v', '0') is
// GS v 0, Control(0x0A) is LF, Frame(n) is the US ESC US frame n.
namespace keys {
constexpr Key Control(std::uint8_t code) {
  return {0, code};
}
constexpr Key E(char code) {
  return {kEsc, static_cast<std::uint8_t>(code)};
}
constexpr Key G(char code, int sub = -1) {
  return {kGs, static_cast<std::uint8_t>(code), sub};
}
constexpr Key F(char code) {
  return {kFs, static_cast<std::uint8_t>(code)};
}
constexpr Key D(std::uint8_t code) {
  return {kDle, code};
}
constexpr Key U(char code, int sub = -1) {
  return {kUs, static_cast<std::uint8_t>(code), sub};
}
constexpr Key Frame(std::uint8_t code) {
  return {kUs, kUs, code};
}
}  // namespace keys

// Where a key stands in a table indexed by it: a slot per prefix (the US
// ESC US frames one of their own) and the byte that picks it there.
inline constexpr std::size_t kKeySlots = 7;
constexpr std::size_t KeySlot(Key key) {
  switch (key.prefix) {
    case kEsc: return 1;
    case kGs: return 2;
    case kFs: return 3;
    case kDle: return 4;
    case kUs: return key.sub == -1 ? 5 : 6;
    default: return 0;
  }
}
constexpr std::uint8_t KeyByte(Key key) {
  return key.prefix == kUs && key.sub != -1 ? static_cast<std::uint8_t>(key.sub) : key.code;
}

// The label printers' status request (ESC ! exit CR LF ~!E ESC !?) as one
// command, its sub above any byte: sent inside a receipt job it asks, not
// prints. FindCommand matches such a key whole.
inline constexpr int kLabelStatusForm = 0x100;
inline constexpr std::uint8_t kLabelStatusRequest[] = {0x1B, 0x21, 0x65, 0x78, 0x69, 0x74, 0x0D,
                                                       0x0A, 0x7E, 0x21, 0x45, 0x1B, 0x21, 0x3F};

// One piece of the job, as the lexer found it.
struct Piece {
  enum class Frame {
    kText,     // printable bytes up to the next control byte
    kWhole,    // a command with all its parameters
    kCut,      // a command the end of the job falls inside
    kUnknown,  // a command no row knows: `length` bytes are skipped
  };
  Frame frame = Frame::kText;
  Key key;
  std::size_t offset = 0;
  std::size_t length = 0;  // the bytes it spans; for kCut, what the job holds of it
  // False when the job ends (or the command turns out unknown) before the
  // bytes that tell its form apart (GS ( k, GS v 0) are read: it is known
  // by its prefix and code only.
  bool named = true;
  // The name framing gives it (a bare prefix, a US frame, a control byte);
  // empty when the command's row names it.
  std::string name;
  Bytes bytes;  // from its first byte: `length` bytes (for kCut, to the end of the job)

  std::uint8_t B(std::size_t i) const { return bytes[i]; }
  int Word(std::size_t i) const { return B(i) | (B(i + 1) << 8); }
  Bytes From(std::size_t i, std::size_t n) const { return bytes.subspan(i, n); }
  bool Have(std::size_t n) const { return n <= bytes.size(); }
};

// The piece of `job` that starts at `at` (< job.size()).
Piece Lex(Bytes job, std::size_t at);

// GS ( k in the library's short form, GS ( k 0 fn (fn 0x67, 0x69, 0x80 or
// 0x81), with a fixed parameter for the settings and a two-byte length
// before stored data; read from a command's first five bytes. The common
// form's pL pH of 0x30 and one of those would announce a block longer than
// any symbol holds.
bool ShortSymbolForm(const Piece& command);

// "ESC !", "GS 8", "DLE 04": a command by its prefix and code.
std::string CodeName(std::uint8_t prefix, std::uint8_t code);

// y c1 c2, then per character x and x * y column bytes: the length of such a
// definition at the start of `data`, 0 when it is cut short.
std::size_t UserCharactersLength(Bytes data);

}  // namespace quintara::render::escpos
