#include "diagnostics/file_download.h"

#include <algorithm>
#include <cstdio>

#include "core/c_boundary.h"
#include "core/registry.h"
#include "core/text_convert.h"
#include "core/text_format.h"
#include "core/transfer.h"
#include "platform/regular_file.h"

namespace quintara {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view word) {
  return bytes.size() >= word.size() &&
         std::equal(word.begin(), word.end(), bytes.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

class Download {
 public:
  Download(PrinterHandle handle, DownloadProgress progress) : handle_(handle), progress_(progress) {}

  // True once a failure has gone to the callback.
  bool FailureReported() const { return failureReported_; }

  int Run(const char16_t* path, DownloadKind kind) {
    if (path == nullptr) return Fail(QUINTARA_ERROR_ARGUMENT);
    if (RegistryPort(handle_) == nullptr) return Fail(QUINTARA_ERROR_HANDLE);
    const std::u16string_view widePath(path);
    // Only a regular file has a size to announce and measure against; a
    // FIFO, a device or a directory is refused at once, unread.
    const platform::File file = platform::OpenRegularFile(WideToUtf8(widePath).c_str());
    if (!file) return Fail(QUINTARA_ERROR_NO_REPLY);
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return Fail(QUINTARA_ERROR_NO_REPLY);
    const long size = std::ftell(file.get());
    if (size <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return Fail(QUINTARA_ERROR_NO_REPLY);
    size_ = static_cast<double>(size);

    std::uint8_t block[kDownloadBlock];
    std::size_t count = std::fread(block, 1, sizeof block, file.get());
    if (count == 0) return Fail(QUINTARA_ERROR_NO_REPLY);
    const Piece first(block, count);

    if (kind == DownloadKind::kFont && !CarriesOwnCommands(first)) {
      const std::string name = WideToAnsi(PathFileName(widePath));
      // The header and the file are one command: without the header the
      // printer would take the file bytes as commands.
      if (int r = WriteBytes(handle_, AsPiece(FontHeader(name, size))); r != QUINTARA_OK)
        return Fail(r);
    }
    if (int r = WriteBytes(handle_, first); r != QUINTARA_OK) return Fail(r);
    std::size_t sent = count;
    Report(static_cast<double>(sent) / size_);

    for (;;) {
      count = std::fread(block, 1, sizeof block, file.get());
      if (count == 0) {
        if (std::feof(file.get())) break;
        return Fail(QUINTARA_ERROR_NO_REPLY);
      }
      if (WriteBytes(handle_, Piece(block, count)) != QUINTARA_OK) return Fail(QUINTARA_ERROR_WRITE);
      sent += count;
      Report(static_cast<double>(sent) / size_);
    }
    Report(0.0);
    return QUINTARA_OK;
  }

 private:
  void Report(double value) {
    if (progress_ != nullptr) progress_(static_cast<float>(value));
  }
  int Fail(int code) {
    failureReported_ = true;
    Report(code);
    return code;
  }

  PrinterHandle handle_;
  DownloadProgress progress_;
  double size_ = 1.0;
  bool failureReported_ = false;
};

}  // namespace

std::u16string_view PathFileName(std::u16string_view path) {
  const std::size_t separator = path.find_last_of(u"/\\");
  return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

std::string FontHeader(std::string_view name, long long size) {
  return FormatString("DOWNLOAD F,\"%.*s\",%lld,", static_cast<int>(name.size()), name.data(),
                      size);
}

bool CarriesOwnCommands(std::span<const std::uint8_t> firstBlock) {
  return StartsWith(firstBlock, "DOWNLOAD") || StartsWith(firstBlock, "KILL");
}

int DownloadFile(PrinterHandle handle, const char16_t* path, DownloadProgress progress,
                 DownloadKind kind) {
  Download download(handle, progress);
  int result = Guarded([&] { return download.Run(path, kind); });
  // A failure that escaped as an exception (no memory for a path or a
  // header) is reported through the callback as well.
  if (result != QUINTARA_OK && !download.FailureReported() && progress != nullptr)
    progress(static_cast<float>(result));
  return result;
}

}  // namespace quintara

using namespace quintara;

extern "C" QUINTARA_API int ZPL_FirmwareUpgrade(PrinterHandle handle, const char16_t* path,
                                                DownloadProgress progress) {
  return DownloadFile(handle, path, progress, DownloadKind::kFirmware);
}

extern "C" QUINTARA_API int ZPL_FontDownload(PrinterHandle handle, const char16_t* path,
                                             DownloadProgress progress) {
  return DownloadFile(handle, path, progress, DownloadKind::kFont);
}
