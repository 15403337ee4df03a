#include "printer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "cli_error.h"

namespace cli {
namespace {

std::string Upper(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsIpv4(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), ::isdigit);
}

bool IsPortNumber(const std::string& text) {
  if (!AllDigits(text)) return false;
  const auto first = text.find_first_not_of('0');
  if (first == std::string::npos || text.size() - first > 5) return false;
  const long value = std::strtol(text.c_str() + first, nullptr, 10);
  return value >= 1 && value <= 65535;
}

// Digits and dots with a dot among them: meant as an IPv4 address, not a name.
bool LooksLikeAddress(const std::string& text) {
  return text.find('.') != std::string::npos &&
         std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || ::isdigit(c); });
}

[[noreturn]] void FailAddress(const std::string& address) {
  FailUsage(address + " is not an IPv4 address (A.B.C.D, four numbers 0-255)");
}

// The TCP port typed after an address; returns when it is one.
void CheckTcpPort(const std::string& typed, const std::string& tcpPort) {
  if (IsPortNumber(tcpPort)) return;
  if (AllDigits(tcpPort)) FailUsage("port " + tcpPort + " is out of range (1-65535)");
  if (tcpPort.empty()) {
    FailUsage("\"" + typed +
              "\" ends at the colon: give the TCP port (1-65535) after it, or "
              "leave both out for 9100");
  }
  FailUsage("\"" + tcpPort + "\" in \"" + typed +
            "\" is not a TCP port (1-65535; 9100 when left out)");
}

// The text after the first comma, up to the next one ("" when absent).
std::string Field(const std::string& port, int index) {
  // The index is the number of commas to pass: in "NET,A.B.C.D,9100", 0 gives NET, 1 the address
  // and 2 the port.
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = port.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  // Without a further comma, find returns npos; the count is then larger than what is left, and
  // substr stops at the end of the text.
  return port.substr(start, port.find(',', start) - start);
}

constexpr std::string_view kPortForms =
    "NET,address[,port] (or address[:port]), USB,USB001, COM1,9600, LPT1 or VP";

// The library connects to IPv4 addresses only and keeps the low 16 bits of
// a TCP port, so a host name, "address:port" after NET, or a port out of
// range would fail or reach another port; say so before opening anything.
void CheckNetPortString(const std::string& typed, const std::string& port) {
  const std::string address = Field(port, 1);
  const std::string tcpPort = Field(port, 2);
  if (!IsIpv4(address)) {
    auto colon = address.rfind(':');
    if (colon != std::string::npos && IsIpv4(address.substr(0, colon))) {
      FailUsage("\"" + typed + "\" puts the TCP port after a colon; after NET, it goes after a " +
                "comma: NET," + address.substr(0, colon) + "," + address.substr(colon + 1) +
                " (or " + address + " without NET,)");
    }
    if (LooksLikeAddress(address)) FailAddress(address);
    FailUsage("\"" + address + "\" in \"" + typed +
              "\" is not an IPv4 address (A.B.C.D); host names are not looked up");
  }
  const bool tcpPortGiven = port.find(',', 4) != std::string::npos;  // after "NET,"
  if (tcpPortGiven && !tcpPort.empty()) CheckTcpPort(typed, tcpPort);
}

// The shorthand "A.B.C.D[:PORT]" with an address or port that cannot be
// right; the library would only say it knows no such port string.
void CheckShorthand(const std::string& typed) {
  if (typed.find(',') != std::string::npos) return;
  const auto colon = typed.rfind(':');
  const std::string address = typed.substr(0, colon);
  if (!LooksLikeAddress(address)) return;
  if (!IsIpv4(address)) FailAddress(address);
  if (colon != std::string::npos) CheckTcpPort(typed, typed.substr(colon + 1));
}

}  // namespace

std::string PortString(const std::string& typed) {
  auto colon = typed.rfind(':');
  if (IsIpv4(typed)) return "NET," + typed;
  // Both halves must be valid for the shorthand to apply. Anything else, such as "A.B.C.D:70000",
  // is returned as typed and left for the library to judge.
  if (colon != std::string::npos && IsIpv4(typed.substr(0, colon)) &&
      IsPortNumber(typed.substr(colon + 1))) {
    return "NET," + typed.substr(0, colon) + "," + typed.substr(colon + 1);
  }
  return typed;
}

std::string DescribePort(const std::string& port) {
  // Prefixes are compared in upper case so that "net," matches as well, while the fields are cut
  // from the original text and keep their case.
  const std::string upper = Upper(port);
  if (upper.rfind("NET,", 0) == 0) {
    std::string tcpPort = Field(port, 2);
    return Field(port, 1) + ":" + (tcpPort.empty() ? "9100" : tcpPort);
  }
  if (upper.rfind("USB,", 0) == 0) return "USB printer " + Field(port, 1);
  if (upper.rfind("COM", 0) == 0) return "serial port " + Field(port, 0);
  if (upper.rfind("LPT", 0) == 0) return "parallel port " + port;
  if (upper == "VP") return "the loopback port";
  if (upper.rfind("BT,", 0) == 0) return "Bluetooth device " + Field(port, 1);
  return "port " + port;
}

Printer::Printer(const std::string& typed)
    : port_(PortString(typed)), device_(DescribePort(port_)) {
  const bool network = Upper(port_).rfind("NET,", 0) == 0;
  if (network) {
    CheckNetPortString(typed, port_);
  } else {
    CheckShorthand(typed);
  }
  if (PrinterCreator(&handle_, "quintara") != QUINTARA_OK || handle_ == nullptr) {
    FailPrinter("cannot create a printer handle", QUINTARA_ERROR_NO_MEMORY);
  }
  const auto start = std::chrono::steady_clock::now();
  int code = PortOpen(handle_, port_.c_str());
  if (code == QUINTARA_OK) return;
  const bool atOnce = std::chrono::steady_clock::now() - start < std::chrono::seconds(4);
  ReleasePrinter(handle_);
  handle_ = nullptr;
  switch (code) {
    case QUINTARA_ERROR_ARGUMENT: {
      // "printer.local:9100" reads as the address[:port] shorthand with a name.
      const bool nameAndPort =
          typed.find(':') != std::string::npos && typed.find(',') == std::string::npos;
      throw CliError(
          kExitUsage,
          "\"" + typed + "\" is not a port string the library accepts (-1); use " +
              std::string(kPortForms) +
              (nameAndPort ? " (addresses are IPv4, A.B.C.D; host names are not looked up)" : ""),
          code);
    }
    case QUINTARA_ERROR_NO_USB_PRINTER:
      FailPrinter(
          "no USB printer matches \"" + port_ + "\" (quintara list shows the printers present)",
          code);
    case QUINTARA_ERROR_UNSUPPORTED: FailPrinter("cannot open " + device_, code);
    default:
      // A refusal comes back at once: the address answers but nothing
      // listens on that port. Silence until the time-out is a wrong or
      // unreachable address, or a printer that is off.
      if (network && atOnce) {
        FailPrinter("could not connect to " + device_ +
                        " within 5 s (refused at once: nothing listens on that port; is it the "
                        "printer's, 9100 unless set otherwise?)",
                    code);
      }
      if (network) {
        FailPrinter("could not connect to " + device_ +
                        " within 5 s (no answer: is the address right and the printer on?)",
                    code);
      }
      FailPrinter("could not open " + device_ + " (missing, busy or not permitted?)", code);
  }
}

Printer::~Printer() {
  if (handle_ != nullptr) ReleasePrinter(handle_);
}

// The action and the device are joined into the message: "printing logo.png" becomes "printing
// logo.png on A.B.C.D:9100".
void Printer::Check(const std::string& what, int code) const {
  if (code != QUINTARA_OK) FailPrinter(what + " on " + device_, code);
}

}  // namespace cli
