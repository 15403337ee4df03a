// A printer handle with its port open, for the length of one command.
#pragma once

#include <quintara.h>

#include <string>

namespace cli {

// The port string to open for what the user typed: a port string as the
// library takes it ("NET,192.168.1.50,9100", "USB,USB001", "COM1,9600",
// "LPT1", "VP"), or the shorthand "A.B.C.D" / "A.B.C.D:PORT" for
// "NET,A.B.C.D[,PORT]".
std::string PortString(const std::string& typed);

// Names the device behind a port string for messages: "192.168.1.50:9100",
// "USB printer USB001", "serial port COM1", ...
std::string DescribePort(const std::string& port);

class Printer {
 public:
  // Creates a handle and opens the port (asynchronously, so every read has a
  // bounded wait); throws CliError with a message that names the device.
  explicit Printer(const std::string& typed);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  PrinterHandle handle() const { return handle_; }
  const std::string& port() const { return port_; }
  // DescribePort(port()).
  const std::string& device() const { return device_; }

  // Throws FailPrinter("what on <device>", code) unless code is 0.
  void Check(const std::string& what, int code) const;

 private:
  PrinterHandle handle_ = nullptr;
  std::string port_;
  std::string device_;
};

}  // namespace cli
