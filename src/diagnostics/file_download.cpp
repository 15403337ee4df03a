#include "diagnostics/file_download.h"

#include <algorithm>
#include <cstdio>

#include "base/text_convert.h"
#include "base/text_format.h"
#include "core/c_boundary.h"
#include "core/transfer.h"
#include "platform/regular_file.h"

namespace quintara {

namespace {

// The size test comes first so the comparison stays inside a block shorter than the word. The cast
// is there because char may be signed.
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view word) {
  return bytes.size() >= word.size() &&
         std::equal(word.begin(), word.end(), bytes.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// One download, the body of both download exports: Run sends the file on
// the leased port, reporting the fraction sent after each block, then 0.0;
// on failure it reports the result code as a float and returns it. The first
// write that fails ends the transfer: -9 for a block after the first, that
// write's own result for the header or the first block. -11 when the file
// cannot be opened, sized or read, is empty, or is no regular file (a FIFO,
// a device, a directory: refused without waiting on it). A NULL callback
// means no reports.
class Download {
 public:
  explicit Download(DownloadProgress progress) : progress_(progress) {}

  // The export's result. A failure Run has not reported (a refusal at the
  // boundary: an unusable handle, a NULL path; or an exception: no memory
  // for a path or a header) is reported here.
  int Finish(int result) {
    if (result != QUINTARA_OK && !failureReported_) Fail(result);
    return result;
  }

  int Run(Lease& port, const char16_t* path, DownloadKind kind) {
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
      if (int r = Send(port, FontHeader(name, size)); r != QUINTARA_OK) return Fail(r);
    }
    if (int r = Send(port, first); r != QUINTARA_OK) return Fail(r);
    std::size_t sent = count;
    Report(static_cast<double>(sent) / size_);

    for (;;) {
      count = std::fread(block, 1, sizeof block, file.get());
      if (count == 0) {
        if (std::feof(file.get())) break;
        return Fail(QUINTARA_ERROR_NO_REPLY);
      }
      if (Send(port, Piece(block, count)) != QUINTARA_OK) return Fail(QUINTARA_ERROR_WRITE);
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
    // Set before the callback runs, so a callback that throws is not handed the same failure again
    // by DownloadFile.
    failureReported_ = true;
    Report(code);
    return code;
  }

  DownloadProgress progress_;
  double size_ = 1.0;
  bool failureReported_ = false;
};

}  // namespace

std::u16string_view PathFileName(std::u16string_view path) {
  const std::size_t separator = path.find_last_of(u"/\\");
  // "fonts/A.TTF" gives "A.TTF"; a path that ends in a separator gives an empty name.
  return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

std::string FontHeader(std::string_view name, long long size) {
  return FormatString("DOWNLOAD F,\"%.*s\",%lld,", static_cast<int>(name.size()), name.data(),
                      size);
}

bool CarriesOwnCommands(std::span<const std::uint8_t> firstBlock) {
  return StartsWith(firstBlock, "DOWNLOAD") || StartsWith(firstBlock, "KILL");
}

}  // namespace quintara

using namespace quintara;

extern "C" QUINTARA_API int ZPL_FirmwareUpgrade(PrinterHandle handle, const char16_t* path,
                                                DownloadProgress progress) {
  Download download(progress);
  return download.Finish(WithPort(handle, {path}, [&](Lease& port) {
    return download.Run(port, path, DownloadKind::kFirmware);
  }));
}

extern "C" QUINTARA_API int ZPL_FontDownload(PrinterHandle handle, const char16_t* path,
                                             DownloadProgress progress) {
  Download download(progress);
  return download.Finish(WithPort(
      handle, {path}, [&](Lease& port) { return download.Run(port, path, DownloadKind::kFont); }));
}
