#include "answers.h"

#include <string_view>

#include "flash_store.h"
#include "languages/escpos_status.h"
#include "report_values.h"

namespace emulator {
namespace {

std::vector<int> Req(std::string_view text) {
  return std::vector<int>(reinterpret_cast<const unsigned char*>(text.data()),
                          reinterpret_cast<const unsigned char*>(text.data()) + text.size());
}
std::vector<int> Req(std::initializer_list<int> bytes) {
  return std::vector<int>(bytes);
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// Frame header of the receipt printer's firmware exchange, without its stage byte.
const std::vector<int> kFirmwareHeader = {0x1F, 0x1B, 0x1F, 0x00, 0x00, 0x01, 0xF0};
const std::vector<int> kFourBytes = {kAnyByte, kAnyByte, kAnyByte, kAnyByte};

// The bytes to acknowledge with: the same ones, or each one inverted.
Bytes Acknowledge(std::span<const std::uint8_t> bytes, bool wrong) {
  Bytes out(bytes.begin(), bytes.end());
  if (wrong) {
    for (auto& b : out) b = static_cast<std::uint8_t>(~b);
  }
  return out;
}

}  // namespace

std::string HexText(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (auto b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string DescribeBytes(std::span<const std::uint8_t> bytes) {
  std::string text = "\"";
  for (auto b : bytes) {
    if (b == '\r') {
      text += "\\r";
    } else if (b == '\n') {
      text += "\\n";
    } else if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      text += static_cast<char>(b);
    } else {
      return HexText(bytes);
    }
  }
  return text + "\"";
}

std::shared_ptr<const AnswerTable> BuildAnswerTable(const PrinterProfile& p) {
  std::vector<Answer> table;

  // ESC/POS real-time status request DLE EOT n: one status byte.
  constexpr auto kStatusRequest = quintara::languages::escpos::kStatusRequest;
  table.push_back({Req({kStatusRequest[0], kStatusRequest[1], kAnyByte}),
                   [status = p.status](std::span<const std::uint8_t> r) {
                     return Reply{{status}, "DLE EOT " + HexText(r.last(1))};
                   },
                   {}});

  // Label printer status request: a leading byte, then the status byte.
  table.push_back({Req("\x1B!exit\r\n~!E\x1B!?"),
                   [status = p.labelStatus](std::span<const std::uint8_t>) {
                     return Reply{{0x00, status}, "label status"};
                   },
                   {}});

  // TSPL serial number: "SN:" and the serial, ended by CR.
  table.push_back({Join(Req("DIGNOSTIC DIGREPORT REPSERIAL\r\n"), {0x00}),
                   [serial = p.serial](std::span<const std::uint8_t>) {
                     return Reply{Text("SN:" + serial + "\r"), "serial number"};
                   },
                   {}});

  // TSPL ribbon setting: the digit 0 or 1 and CR LF.
  table.push_back({Req("OUT GETSETTING$(\"CONFIG\",\"TSPL\",\"RIBBON\")\r\n"),
                   [ribbon = p.ribbon](std::span<const std::uint8_t>) {
                     return Reply{Text(ribbon ? "1\r\n" : "0\r\n"), "ribbon"};
                   },
                   {}});

  // Firmware stages 00 and 01: the header and four bytes, echoed.
  for (int stage : {0x00, 0x01}) {
    table.push_back(
        {Join(Join(kFirmwareHeader, {stage}), kFourBytes),
         [stage, wrong = p.firmwareFail](std::span<const std::uint8_t> r) {
           return Reply{Acknowledge(r.last(4), wrong), "firmware stage 0" + std::to_string(stage)};
         },
         {}});
  }

  // Firmware stage 02: the data follows; acknowledged with its last four bytes.
  table.push_back({Join(kFirmwareHeader, {0x02}),
                   [](std::span<const std::uint8_t>) {
                     return Reply{{}, "firmware stage 02: receiving data"};
                   },
                   [wrong = p.firmwareFail](const Collected& data) {
                     auto last = data.tail.last(std::min<std::size_t>(4, data.tail.size()));
                     return Reply{Acknowledge(last, wrong),
                                  "firmware data, " + std::to_string(data.count) + " bytes"};
                   }});

  // Diagnostic reports: OUT "WSTART" is echoed; each report request is
  // answered with its framed value and the echo of its OUT "WEND".
  table.push_back({Req("OUT \"WSTART\"\r\n"),
                   [](std::span<const std::uint8_t>) {
                     return Reply{Text("WSTART\r\n"), "report start"};
                   },
                   {}});
  for (const auto& report : ReportDefaults()) {
    const std::string keyword = report.keyword;
    std::string value = keyword == "REPSERIAL" ? p.serial : report.value;
    if (auto set = p.reports.find(keyword); set != p.reports.end()) value = set->second;
    table.push_back({Req("DIGNOSTIC DIGREPORT " + keyword + "\r\nOUT \"WEND\"\r\n"),
                     [keyword, reply = Text(ReportReply(value))](std::span<const std::uint8_t>) {
                       return Reply{reply, "report " + keyword};
                     },
                     {}});
  }

  // ZPL host status: three framed lines.
  table.push_back({Req("~HS"),
                   [reply = Text(HostStatusReply(p.hostStatus))](std::span<const std::uint8_t>) {
                     return Reply{reply, "host status"};
                   },
                   {}});

  // A file for the flash memory: DOWNLOAD F,"NAME",SIZE, and SIZE bytes.
  table.push_back({Req("DOWNLOAD F,\""),
                   {},
                   {},
                   ReadDownloadHeader,
                   [dir = p.flashDir](std::span<const std::uint8_t> header, std::size_t size) {
                     return OpenFlashFile(dir, DownloadName(header), size);
                   }});

  return std::make_shared<const AnswerTable>(std::move(table));
}

}  // namespace emulator
