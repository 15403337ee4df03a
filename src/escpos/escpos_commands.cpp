#include "escpos/escpos_commands.h"

#include <algorithm>

namespace quintara::escpos {

std::optional<BarCodeCommand> BarCode(int type, std::string_view text, int width, int height,
                                      int alignment, int hriPosition) {
  if (text.size() > kMaxBarCodeText) return std::nullopt;
  BarCodeCommand command;
  auto out = command.bytes.begin();
  for (std::uint8_t b :
       {kEsc, std::uint8_t{'@'}, kEsc, std::uint8_t{'a'}, Low(alignment), kGs, std::uint8_t{'H'},
        Low(hriPosition), kGs, std::uint8_t{'w'}, Low(width), kGs, std::uint8_t{'h'}, Low(height),
        kGs, std::uint8_t{'k'}, Low(type), static_cast<std::uint8_t>(text.size())})
    *out++ = b;
  out = std::copy(text.begin(), text.end(), out);
  for (std::uint8_t b : {kLf, kLf, kEsc, std::uint8_t{'@'}, std::uint8_t{0}}) *out++ = b;
  command.size = static_cast<std::size_t>(out - command.bytes.begin());
  return command;
}

namespace {

// A store command: `head`, then the data, in one buffer so both leave in one write.
std::vector<std::uint8_t> WithData(std::initializer_list<std::uint8_t> head,
                                   std::string_view data) {
  std::vector<std::uint8_t> out;
  out.reserve(head.size() + data.size());
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Pdf417Store(std::string_view data) {
  if (data.size() > kMaxPdf417Data) return std::nullopt;
  // The field counts the bytes 30 50 30 as well as the data, so 10 bytes of data give 13, sent as
  // 0D 00.
  const int length = static_cast<int>(data.size()) + 3;
  return WithData({kGs, '(', 'k', Low(length), High(length), 0x30, 0x50, 0x30}, data);
}

std::optional<std::vector<std::uint8_t>> QrStore(std::string_view data) {
  if (data.size() > kMaxQrData) return std::nullopt;
  // Only the data is counted here: 300 bytes give 0x012C, sent as 2C 01.
  const int length = static_cast<int>(data.size());
  return WithData({kGs, '(', 'k', 0x30, 0x80, Low(length), High(length)}, data);
}

std::optional<std::vector<std::uint8_t>> SymbolStore(int cn, std::span<const std::uint8_t> data) {
  if (data.size() > 0xFFFF - 3) return std::nullopt;
  const int length = static_cast<int>(data.size()) + 3;
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  return WithData({kGs, '(', 'k', Low(length), High(length), Low(cn), 0x50, 0x30}, bytes);
}

}  // namespace quintara::escpos
