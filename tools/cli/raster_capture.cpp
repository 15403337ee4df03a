/*
 * Finds out which dots the library would print by having it send an image to a listener on
 * loopback and reading the command back. CapturePicture starts the sink, opens a NET port to it
 * and sends one image. The sink's thread gathers bytes until the connection closes, so the handle
 * must be released before Bytes waits for that thread. The bytes are then parsed into images and
 * joined into one page.
 */
#include "raster_capture.h"

#include <quintara.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdint>
#include <thread>

#include "cli_error.h"
#include "utf16.h"

namespace cli {
namespace {

constexpr int kSinkWaitMs = 30000;  // bounds the capture if the library stalls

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
    // Port 0 in addr lets the system choose a free port, which getsockname reads back. Listening
    // starts here, so a connection is queued even if the thread has not reached accept.
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listen_, 1) != 0 ||
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
      Close(listen_);
      Fail(std::string("cannot listen on loopback for the preview: ") + std::strerror(errno));
    }
    port_ = ntohs(addr.sin_port);
    reader_ = std::thread([this] { Receive(); });
  }
  // If Bytes was not called, as after a failed open, the thread may still be waiting for a
  // connection; the shutdown wakes it so that join need not sit out the wait.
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
    // After the join the thread no longer touches bytes_, so no lock is needed. Call this once: a
    // second join would throw.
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
  // The wait applies to each gap, not the whole transfer: 30 s without a connection or further
  // data ends the reading, and what has arrived is kept.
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
  // Released before the codes are checked, so a failed send leaves no handle open.
  ReleasePrinter(handle);  // closes the connection: the sink sees the end
  if (code == QUINTARA_ERROR_IMAGE) {
    FailPrinter("cannot load the image " + imagePath + " (PNG, JPEG, GIF or BMP)", code);
  }
  if (code != QUINTARA_OK) FailPrinter("the preview connection on loopback failed", code);

  std::vector<std::uint8_t> bytes = sink.Bytes();
  // The renderer's own interpreter reads the command back; ESC/POS sends an
  // image as bands of rows, stacked here into the one picture.
  std::vector<quintara::render::Image> images = quintara::render::Images(bytes, lang);
  // ESC/POS may give several bands; a label language must give exactly one image.
  bool read = !images.empty() && (lang == Language::kEscPos || images.size() == 1);
  quintara::render::Page page;
  for (quintara::render::Image& image : images) {
    // Width 0 marks the first band, and later ones must match it to be stacked. Bands of 24 and 10
    // rows give a height of 34.
    if (page.width != 0 && image.dots.width != page.width) read = false;
    page.width = image.dots.width;
    page.height += image.dots.height;
    page.bits.insert(page.bits.end(), image.dots.bits.begin(), image.dots.bits.end());
  }
  if (!read) {
    std::string message = "the ";
    message += LanguageTitle(lang);
    message += " image command (";
    message += std::to_string(bytes.size());
    message += " bytes) is not in the form the preview reads";
    Fail(message);
  }
  return page;
}

}  // namespace cli
