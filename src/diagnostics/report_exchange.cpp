#include "diagnostics/report_exchange.h"

#include <array>
#include <cstring>

#include "base/text_format.h"
#include "core/diagnostic_output.h"
#include "core/transfer.h"
#include "diagnostics/report_frame.h"

namespace quintara {

namespace {

// Indexed by port kind, so the order of the names must follow the numbering of the kinds.
constexpr const char* kInterfaceNames[] = {"USB", "NET", "COM", "LPT", "BT"};
// The longest opening (with "USB", "NET", "COM" or "LPT") is 42 bytes.
constexpr std::size_t kOpeningCapacity = 50;
constexpr int kReplyReads = 10;

}  // namespace

const char* InterfaceName(int portKind) {
  constexpr int count = static_cast<int>(std::size(kInterfaceNames));
  return portKind >= 0 && portKind < count ? kInterfaceNames[portKind] : nullptr;
}

std::string ReportRequest(std::string_view keyword) {
  std::string request = "DIGNOSTIC DIGREPORT ";
  request.append(keyword);
  request.append("\r\nOUT \"WEND\"\r\n");
  return request;
}

void BeginDiagnosticReport(Lease& port) {
  const char* name = InterfaceName(port.portKind());
  if (name == nullptr) return;
  char opening[kOpeningCapacity];
  int length =
      FormatText(opening, sizeof opening, "OUT \"WSTART\"\r\nDIGNOSTIC DIGINTERFACE %s\r\n", name);
  if (length > 0) (void)WriteBytes(port, opening, length);
}

int ReadAndParse(ReplyReader& reader, char* value) {
  std::array<std::uint8_t, kReportReplyCapacity> reply{};
  int held = 0;
  for (int read = 0; read < kReplyReads; ++read) {
    // A port closed on another thread is not read any more.
    const int room = kReportReplyCapacity - held;
    if (const std::optional<int> count = reader.Read(reply.data() + held, room))
      held += static_cast<int>(ReceivedBytes(reply.data() + held, room, *count).size());
    const std::span<const std::uint8_t> received(reply.data(), static_cast<std::size_t>(held));
    if (ReportReplyComplete(received)) {
      if (auto found = ReportValue(received); found && !found->empty())
        std::memcpy(value, found->data(), found->size());
      return QUINTARA_OK;
    }
  }
  // As text: up to the first zero byte, and never past the bytes held.
  EmitDiagnosticFormat(kDiagnosticOut, "ReadAndParse9: %.*s\n", held,
                       reinterpret_cast<const char*>(reply.data()));
  return QUINTARA_ERROR_NO_REPLY;
}

int DiagnosticReport(Lease& port, std::string_view keyword, char* value) {
  BeginDiagnosticReport(port);
  const std::string request = ReportRequest(keyword);
  return Exchange(port, AsPiece(request), {},
                  [&](ReplyReader& reader) { return ReadAndParse(reader, value); });
}

}  // namespace quintara
