// ESC/POS command builders: pure functions from arguments to bytes, no I/O.
// A one-byte argument is the low 8 bits of its int; a two-byte argument goes
// low byte first as the 16-bit two's complement of the value (bits above 15
// dropped). Nothing here checks ranges: the exports do that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quintara::escpos {

inline constexpr std::uint8_t kLf = 0x0A, kFf = 0x0C, kCan = 0x18, kEsc = 0x1B, kGs = 0x1D,
                              kUs = 0x1F;

constexpr std::uint8_t Low(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}
// Arithmetic shift, so a negative value gives the high byte of its two's complement.
constexpr std::uint8_t High(int value) {
  return static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

template <std::size_t N>
using Fixed = std::array<std::uint8_t, N>;

// ---- Text and characters ----------------------------------------------------

inline constexpr int kMaxFeedLines = 255;

constexpr Fixed<2> Initialize() {
  return {kEsc, '@'};
}
constexpr Fixed<1> LineFeed() {
  return {kLf};
}
constexpr Fixed<3> FeedLines(int lines) {
  return {kEsc, 'd', Low(lines)};
}
// ESC a n is followed by a zero byte wherever this library sends it on its own.
constexpr Fixed<4> Justify(int alignment) {
  return {kEsc, 'a', Low(alignment), 0};
}
constexpr Fixed<3> Emphasis(int on) {
  return {kEsc, 'E', Low(on)};
}
constexpr Fixed<3> Font(int font) {
  return {kEsc, 'M', Low(font)};
}
constexpr Fixed<3> LineSpacing(int spacing) {
  return {kEsc, '3', Low(spacing)};
}
constexpr Fixed<3> CharacterPitch(int spacing) {
  return {kEsc, ' ', Low(spacing)};
}
constexpr Fixed<3> CodeTable(int table) {
  return {kEsc, 't', Low(table)};
}
constexpr Fixed<3> InternationalSet(int set) {
  return {kEsc, 'R', Low(set)};
}
constexpr Fixed<4> AbsolutePosition(int position) {
  return {kEsc, '$', Low(position), High(position)};
}
constexpr Fixed<4> RelativePosition(int offset) {
  return {kEsc, '\\', Low(offset), High(offset)};
}
constexpr Fixed<4> SelfTest() {
  return {kUs, kEsc, kUs, 'g'};
}
constexpr Fixed<3> CancelUserCharacter(int code) {
  return {kEsc, '?', Low(code)};
}
constexpr Fixed<4> UserCharacterSet(int on) {
  return {kUs, kEsc, '%', Low(on)};
}
// Head of a user-defined character definition; the caller's bytes follow.
constexpr Fixed<3> DefineUserCharactersHead() {
  return {kUs, kEsc, '&'};
}
// GS !: width magnification - 1 in the upper nibble, height - 1 in the lower.
constexpr Fixed<3> CharacterSize(int size) {
  return {kGs, '!', Low(size)};
}

// ---- Barcodes -----------------------------------------------------------------

// GS k m n: the length byte n cannot describe a longer text.
inline constexpr std::size_t kMaxBarCodeText = 255;
// ESC @, ESC a, GS H, GS w, GS h, GS k m n, LF LF, ESC @, 00 around the text.
inline constexpr std::size_t kBarCodeFrame = 23;

struct BarCodeCommand {
  Fixed<kMaxBarCodeText + kBarCodeFrame> bytes{};
  std::size_t size = 0;
  std::span<const std::uint8_t> view() const { return {bytes.data(), size}; }
};

// The whole barcode job in one buffer; nullopt when the text is too long for
// the length byte.
std::optional<BarCodeCommand> BarCode(int type, std::string_view text, int width, int height,
                                      int alignment, int hriPosition);

// ---- 2D symbols (GS ( k) ----------------------------------------------------

inline constexpr int kSymbolPdf417 = 48;  // '0'
inline constexpr int kSymbolQr = 49;      // '1'

// The store commands carry a 16-bit length: len + 3 for PDF417, len for QR.
inline constexpr std::size_t kMaxPdf417Data = 0xFFFF - 3;
inline constexpr std::size_t kMaxQrData = 0xFFFF;

constexpr Fixed<8> Pdf417ModuleWidth(int width) {
  return {kGs, '(', 'k', 3, 0, 0x30, 0x43, Low(width)};
}
constexpr Fixed<8> Pdf417RowHeight(int height) {
  return {kGs, '(', 'k', 3, 0, 0x30, 0x44, Low(height)};
}
// 40 or less is a ratio (1-40 = 10-400 %), anything else a level (48-56 = 0-8).
constexpr Fixed<9> Pdf417ErrorCorrection(int correction) {
  return {kGs,
          '(',
          'k',
          4,
          0,
          0x30,
          0x45,
          static_cast<std::uint8_t>(correction <= 40 ? 0x31 : 0x30),
          Low(correction)};
}
constexpr Fixed<8> Pdf417Print() {
  return {kGs, '(', 'k', 3, 0, 0x30, 0x51, 0x30};
}
// GS ( k pL pH 30 50 30 and the data; nullopt when the data is too long.
std::optional<std::vector<std::uint8_t>> Pdf417Store(std::string_view data);

constexpr Fixed<6> QrModuleSize(int size) {
  return {kGs, '(', 'k', 0x30, 0x67, Low(size)};
}
constexpr Fixed<6> QrErrorLevel(int level) {
  return {kGs, '(', 'k', 0x30, 0x69, Low(level)};
}
constexpr Fixed<5> QrPrint() {
  return {kGs, '(', 'k', 0x30, 0x81};
}
// GS ( k 30 80 lenL lenH and the data; nullopt when the data is too long.
std::optional<std::vector<std::uint8_t>> QrStore(std::string_view data);

// ---- 2D symbols in the common form (GS ( k pL pH cn fn ...) ----------------
// Every printer of the command set reads this form: two length bytes count
// what follows them, so a parser can skip a function it does not know.

inline constexpr int kSymbolQrCommon = 0x31;  // cn 49

// Each limit is what its printers take; the store's pL pH (length + 3)
// holds more.
inline constexpr int kMaxQrModuleSize = 16;
inline constexpr int kMaxQrErrorLevel = 3;  // L, M, Q, H
inline constexpr std::size_t kMaxCommonQrData = 7089;
inline constexpr int kMaxPdf417Columns = 30;                      // 0: automatic
inline constexpr int kMinPdf417Rows = 3, kMaxPdf417Rows = 90;     // or 0: automatic
inline constexpr int kMinPdf417Module = 2, kMaxPdf417Module = 8;  // width and row height
inline constexpr int kMaxPdf417ErrorLevel = 8;

// fn 65 for QR: model 2.
constexpr Fixed<9> QrModel2() {
  return {kGs, '(', 'k', 4, 0, kSymbolQrCommon, 0x41, 50, 0};
}
// A one-byte function of symbol `cn`: fn 67 QR module size, fn 69 QR error
// level, fn 65-68 PDF417 columns, rows, module width and row height.
constexpr Fixed<8> SymbolSetting(int cn, int fn, int value) {
  return {kGs, '(', 'k', 3, 0, Low(cn), Low(fn), Low(value)};
}
constexpr Fixed<8> QrErrorLevelCommon(int level) {
  return SymbolSetting(kSymbolQrCommon, 0x45, 48 + level);
}
// fn 69 for PDF417 with m 48: an error correction level, 0-8.
constexpr Fixed<9> Pdf417ErrorLevel(int level) {
  return {kGs, '(', 'k', 4, 0, kSymbolPdf417, 0x45, 48, Low(48 + level)};
}
// fn 81: print the stored symbol.
constexpr Fixed<8> SymbolPrint(int cn) {
  return {kGs, '(', 'k', 3, 0, Low(cn), 0x51, 0x30};
}
// fn 80: store the data, any bytes; nullopt when length + 3 does not fit pL pH.
std::optional<std::vector<std::uint8_t>> SymbolStore(int cn, std::span<const std::uint8_t> data);

// ---- Paper motion, page mode and peripherals ----------------------------------

constexpr Fixed<3> Cut(int mode) {
  return {kGs, 'V', Low(mode)};
}
constexpr Fixed<4> FeedAndCut(int distance) {
  return {kGs, 'V', 0x42, Low(distance)};
}
constexpr Fixed<5> DrawerPulse(int pin, int onTime, int offTime) {
  return {kEsc, 'p', Low(pin), Low(onTime), Low(offTime)};
}
constexpr Fixed<2> StandardMode() {
  return {kEsc, 'S'};
}
constexpr Fixed<2> PageMode() {
  return {kEsc, 'L'};
}
constexpr Fixed<10> PageArea(int x, int y, int width, int height) {
  return {kEsc,    'W',        Low(x),      High(x),     Low(y),
          High(y), Low(width), High(width), Low(height), High(height)};
}
constexpr Fixed<1> CancelPageData() {
  return {kCan};
}
constexpr Fixed<3> PageDirection(int direction) {
  return {kEsc, 'T', Low(direction)};
}
constexpr Fixed<4> PageVerticalPosition(int position) {
  return {kGs, '$', Low(position), High(position)};
}
constexpr Fixed<2> PrintPage() {
  return {kEsc, kFf};
}
constexpr Fixed<1> NextLabel() {
  return {kFf};
}
constexpr Fixed<4> MotionUnits(int x, int y) {
  return {kGs, 'P', Low(x), Low(y)};
}
constexpr Fixed<7> PrintSpeed(int level) {
  return {kGs, '(', 'K', 2, 0, 0x32, Low(level)};
}

// Black-mark frame: 1F 1B 1F, a command byte, 04 05 06, then the argument.
constexpr Fixed<8> BlackMarkSwitch(int on) {
  return {kUs, kEsc, kUs, 0x80, 4, 5, 6, static_cast<std::uint8_t>(on != 0 ? 0x44 : 0x66)};
}
constexpr Fixed<9> BlackMarkDistance(int distance) {
  return {kUs, kEsc, kUs, 0x81, 4, 5, 6, Low(distance), High(distance)};
}
constexpr Fixed<9> BlackMarkHeight(int height) {
  return {kUs, kEsc, kUs, 0x82, 4, 5, 6, Low(height), High(height)};
}
constexpr Fixed<2> BlackMarkHome() {
  return {kGs, kFf};
}
constexpr Fixed<9> BlackMarkAdjust(int target, int direction, int value) {
  return {kGs, '(', 'F', 4, 0, Low(target), Low(direction), Low(value), High(value)};
}

}  // namespace quintara::escpos
