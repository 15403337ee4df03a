#include "printer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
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

bool IsPortNumber(const std::string& text) {
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), ::isdigit)) {
    return false;
  }
  long value = std::strtol(text.c_str(), nullptr, 10);
  return value >= 1 && value <= 65535;
}

// The text after the first comma, up to the next one ("" when absent).
std::string Field(const std::string& port, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = port.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return port.substr(start, port.find(',', start) - start);
}

constexpr std::string_view kPortForms =
    "NET,address[,port] (or address[:port]), USB,USB001, COM1,9600, LPT1 or VP";

}  // namespace

std::string PortString(const std::string& typed) {
  auto colon = typed.rfind(':');
  if (IsIpv4(typed)) return "NET," + typed;
  if (colon != std::string::npos && IsIpv4(typed.substr(0, colon)) &&
      IsPortNumber(typed.substr(colon + 1))) {
    return "NET," + typed.substr(0, colon) + "," + typed.substr(colon + 1);
  }
  return typed;
}

std::string DescribePort(const std::string& port) {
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
  if (PrinterCreator(&handle_, "quintara") != QUINTARA_OK || handle_ == nullptr) {
    FailPrinter("cannot create a printer handle", QUINTARA_ERROR_NO_MEMORY);
  }
  int code = PortOpen(handle_, port_.c_str());
  if (code == QUINTARA_OK) return;
  ReleasePrinter(handle_);
  handle_ = nullptr;
  const bool network = Upper(port_).rfind("NET,", 0) == 0;
  switch (code) {
    case QUINTARA_ERROR_ARGUMENT:
      throw CliError(kExitUsage,
                     "\"" + typed + "\" is not a port string the library accepts (-1); use " +
                         std::string(kPortForms),
                     code);
    case QUINTARA_ERROR_NO_USB_PRINTER:
      FailPrinter("no USB printer matches \"" + port_ + "\" (quintara list shows the printers present)",
                  code);
    case QUINTARA_ERROR_UNSUPPORTED:
      FailPrinter("cannot open " + device_, code);
    default:
      if (network) FailPrinter("could not connect to " + device_ + " within 5 s", code);
      FailPrinter("could not open " + device_ + " (missing, busy or not permitted?)", code);
  }
}

Printer::~Printer() {
  if (handle_ != nullptr) ReleasePrinter(handle_);
}

void Printer::Check(const std::string& what, int code) const {
  if (code != QUINTARA_OK) FailPrinter(what + " on " + device_, code);
}

}  // namespace cli
