#include "raster_capture.h"

#include <quintara.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string_view>
#include <thread>

#include "cli_error.h"
#include "utf16.h"

namespace cli {
namespace {

constexpr int kSinkWaitMs = 30000;  // bounds the capture if the library stalls

// The rows read out of an image command, as the page they become.
struct Picture {
  std::size_t bytesPerRow = 0;
  std::size_t rows = 0;
  std::vector<std::uint8_t> dots;  // rows * bytesPerRow bytes, 1 = the dot prints
};

// A one-connection TCP listener on 127.0.0.1 that keeps every byte it
// receives until the peer closes.
class LoopbackSink {
 public:
  LoopbackSink() {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listen_, 1) != 0 ||
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
      Close(listen_);
      Fail(std::string("cannot listen on loopback for the preview: ") + std::strerror(errno));
    }
    port_ = ntohs(addr.sin_port);
    reader_ = std::thread([this] { Receive(); });
  }
  ~LoopbackSink() {
    if (reader_.joinable()) {
      shutdown(listen_, SHUT_RDWR);
      reader_.join();
    }
    Close(listen_);
  }

  int port() const { return port_; }
  // Waits for the peer to close and returns what it sent.
  std::vector<std::uint8_t> Bytes() {
    reader_.join();
    return std::move(bytes_);
  }

 private:
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  static bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    int n;
    while ((n = poll(&p, 1, kSinkWaitMs)) < 0 && errno == EINTR) {
    }
    return n > 0;
  }
  void Receive() {
    if (!Readable(listen_)) return;
    int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    std::uint8_t buffer[65536];
    while (Readable(fd)) {
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      bytes_.insert(bytes_.end(), buffer, buffer + n);
    }
    close(fd);
  }

  int listen_ = -1;
  int port_ = 0;
  std::thread reader_;
  std::vector<std::uint8_t> bytes_;
};

// Reads the framing of one language's image command from the captured bytes.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ == bytes_.size(); }
  bool Take(std::string_view text) {
    if (bytes_.size() - at_ < text.size() ||
        !std::equal(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at_))) {
      return false;
    }
    at_ += text.size();
    return true;
  }
  // A decimal number followed by `end`.
  bool Number(std::size_t& value, char end) {
    const char* first = reinterpret_cast<const char*>(bytes_.data()) + at_;
    const char* last = reinterpret_cast<const char*>(bytes_.data()) + bytes_.size();
    long long n = 0;
    auto [ptr, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || n < 0 || ptr == last || *ptr != end) return false;
    value = static_cast<std::size_t>(n);
    at_ = static_cast<std::size_t>(ptr - reinterpret_cast<const char*>(bytes_.data())) + 1;
    return true;
  }
  bool Byte(std::uint8_t& value) {
    if (at_ >= bytes_.size()) return false;
    value = bytes_[at_++];
    return true;
  }
  bool SkipLine() {
    while (at_ < bytes_.size()) {
      if (bytes_[at_++] == '\n') return true;
    }
    return false;
  }
  bool Data(std::size_t count, std::vector<std::uint8_t>& out) {
    if (bytes_.size() - at_ < count) return false;
    out.insert(out.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
    at_ += count;
    return true;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
};

// GS v 0 bands: 1D 76 30 m xL xH yL yH, then the rows.
bool ParseEscPos(Reader& r, Picture& p) {
  while (!r.AtEnd()) {
    std::uint8_t m, xL, xH, yL, yH;
    if (!r.Take("\x1Dv0") || !r.Byte(m) || !r.Byte(xL) || !r.Byte(xH) || !r.Byte(yL) ||
        !r.Byte(yH)) {
      return false;
    }
    const std::size_t bytesPerRow = xL | (xH << 8), rows = yL | (yH << 8);
    if (p.bytesPerRow != 0 && bytesPerRow != p.bytesPerRow) return false;
    p.bytesPerRow = bytesPerRow;
    p.rows += rows;
    if (!r.Data(bytesPerRow * rows, p.dots)) return false;
  }
  return true;
}

// "BITMAP x,y,bytesPerRow,height,mode," then the rows (0 prints), CR LF.
bool ParseTspl(Reader& r, Picture& p) {
  std::size_t x, y, mode;
  if (!r.Take("BITMAP ") || !r.Number(x, ',') || !r.Number(y, ',') ||
      !r.Number(p.bytesPerRow, ',') || !r.Number(p.rows, ',') || !r.Number(mode, ',') ||
      !r.Data(p.bytesPerRow * p.rows, p.dots) || !r.Take("\r\n")) {
    return false;
  }
  for (auto& b : p.dots) b = static_cast<std::uint8_t>(~b);
  return r.AtEnd();
}

// "^FO x,y" CR LF, "^GFB,total,total,bytesPerRow," then the rows, CR LF.
bool ParseZpl(Reader& r, Picture& p) {
  std::size_t total, again;
  if (!r.Take("^FO") || !r.SkipLine() || !r.Take("^GFB,") || !r.Number(total, ',') ||
      !r.Number(again, ',') || !r.Number(p.bytesPerRow, ',') || again != total ||
      p.bytesPerRow == 0 || total % p.bytesPerRow != 0 || !r.Data(total, p.dots) ||
      !r.Take("\r\n")) {
    return false;
  }
  p.rows = total / p.bytesPerRow;
  return r.AtEnd();
}

// "COMPRESSED-GRAPHICS bytesPerRow height x y " then the rows, CR LF.
bool ParseCpcl(Reader& r, Picture& p) {
  std::size_t x, y;
  if (!r.Take("COMPRESSED-GRAPHICS ") || !r.Number(p.bytesPerRow, ' ') ||
      !r.Number(p.rows, ' ') || !r.Number(x, ' ') || !r.Number(y, ' ') ||
      !r.Data(p.bytesPerRow * p.rows, p.dots) || !r.Take("\r\n")) {
    return false;
  }
  return r.AtEnd();
}

int SendImage(PrinterHandle handle, Language lang, const std::string& path) {
  switch (lang) {
    case Language::kEscPos: return PrintImage(handle, path.c_str(), 0);
    case Language::kTspl: return TSPL_Image(handle, 0, 0, 0, path.c_str());
    case Language::kZpl: return ZPL_PrintImage(handle, 0, 0, Utf16Path(path).c_str());
    case Language::kCpcl: return CPCL_AddImage(handle, 0, 0, 0, Utf16Path(path).c_str());
    case Language::kAuto: break;
  }
  return QUINTARA_ERROR_ARGUMENT;
}

}  // namespace

quintara::render::Page CapturePicture(const std::string& imagePath, Language lang) {
  LoopbackSink sink;
  PrinterHandle handle = nullptr;
  if (PrinterCreator(&handle, "quintara preview") != QUINTARA_OK || handle == nullptr) {
    FailPrinter("cannot create a printer handle", QUINTARA_ERROR_NO_MEMORY);
  }
  const std::string port = "NET,127.0.0.1," + std::to_string(sink.port());
  int code = PortOpen(handle, port.c_str());
  if (code == QUINTARA_OK) code = SendImage(handle, lang, imagePath);
  ReleasePrinter(handle);  // closes the connection: the sink sees the end
  if (code == QUINTARA_ERROR_IMAGE) {
    FailPrinter("cannot load the image " + imagePath + " (PNG, JPEG, GIF or BMP)", code);
  }
  if (code != QUINTARA_OK) FailPrinter("the preview connection on loopback failed", code);

  std::vector<std::uint8_t> bytes = sink.Bytes();
  Reader reader(bytes);
  Picture picture;
  bool parsed = false;
  switch (lang) {
    case Language::kEscPos: parsed = ParseEscPos(reader, picture); break;
    case Language::kTspl: parsed = ParseTspl(reader, picture); break;
    case Language::kZpl: parsed = ParseZpl(reader, picture); break;
    case Language::kCpcl: parsed = ParseCpcl(reader, picture); break;
    case Language::kAuto: break;
  }
  if (picture.bytesPerRow > INT_MAX / 8 || picture.rows > INT_MAX) parsed = false;
  if (!parsed) {
    Fail(std::string("the ") + LanguageTitle(lang) + " image command (" +
         std::to_string(bytes.size()) + " bytes) is not in the form the preview reads");
  }
  quintara::render::Page page;
  page.width = static_cast<int>(picture.bytesPerRow * 8);
  page.height = static_cast<int>(picture.rows);
  page.bits = std::move(picture.dots);
  return page;
}

}  // namespace cli
