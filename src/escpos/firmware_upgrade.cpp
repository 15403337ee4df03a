// FirmwareUpgrade: sends a firmware file to a receipt printer in three stages
// (first word, second word, the rest), each under a frame header. The printer
// echoes the two words and, at the end, the file's last four bytes; those
// echoes pace the transfer and are the only check made.
#include "escpos/firmware_upgrade.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/c_boundary.h"
#include "core/diagnostic_output.h"
#include "core/exchange.h"
#include "core/transfer.h"
#include "escpos/status_reply.h"
#include "platform/regular_file.h"

namespace quintara {

bool FirmwareEchoMatches(std::span<const std::uint8_t> reply,
                         std::span<const std::uint8_t, 4> expected) {
  return reply.size() >= expected.size() &&
         std::equal(expected.begin(), expected.end(), reply.begin());
}

namespace {

constexpr std::size_t kFileBlock = 256;
// A file whose first block holds 12 bytes or less is not taken as firmware.
constexpr std::size_t kShortestFirstBlock = 13;
constexpr int kEchoLength = 4;

class Upgrade {
 public:
  explicit Upgrade(DownloadProgress progress) : progress_(progress) {}

  // Reports the failure through the callback and returns it.
  int Fail(int code) {
    Report(static_cast<float>(code));
    return code;
  }

  int Run(Lease& port, const char* path) {
    // A FIFO, a device or a directory is refused at once, unread: it has no
    // size to measure the progress by and may never end.
    int error = 0;
    const platform::File file = platform::OpenRegularFile(path, &error);
    if (!file) {
      // A path that could not be opened is reported as perror prints it,
      // through the diagnostic handler.
      if (error != 0) {
        const char* reason = strerrordesc_np(error);
        EmitDiagnosticFormat(kDiagnosticError, "open fail: %s\n",
                             reason != nullptr ? reason : "Unknown error");
      }
      return Fail(QUINTARA_ERROR_NO_REPLY);
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return Fail(QUINTARA_ERROR_NO_REPLY);
    long size = std::ftell(file.get());
    if (size <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return Fail(QUINTARA_ERROR_NO_REPLY);
    size_ = static_cast<float>(size);

    std::uint8_t block[kFileBlock];
    std::size_t count = std::fread(block, 1, kFileBlock, file.get());
    if (count < kShortestFirstBlock) return Fail(QUINTARA_ERROR_NO_REPLY);

    const auto firstWord = std::span<const std::uint8_t, 4>(block, 4);
    const auto secondWord = std::span<const std::uint8_t, 4>(block + 4, 4);
    if (int r = SendWord(port, kStageFirstWord, firstWord); r != QUINTARA_OK) return r;
    if (int r = SendWord(port, kStageSecondWord, secondWord); r != QUINTARA_OK) return r;

    int result = Send(port, FirmwareFrameHeader(kStageData), Piece(block + 8, count - 8));
    if (result != QUINTARA_OK) return Fail(result);
    std::size_t sent = count;
    Report(static_cast<float>(sent) / size_);

    for (;;) {
      count = std::fread(block, 1, kFileBlock, file.get());
      if (count == 0) {
        if (std::ferror(file.get())) return Fail(QUINTARA_ERROR_NO_REPLY);
        break;
      }
      result = Send(port, Piece(block, count));
      if (result != QUINTARA_OK) return Fail(result);
      sent += count;
      Report(static_cast<float>(sent) / size_);
    }

    // The printer confirms the whole file by echoing its last four bytes.
    std::uint8_t tail[kEchoLength];
    if (std::fseek(file.get(), -kEchoLength, SEEK_END) != 0 ||
        std::fread(tail, 1, kEchoLength, file.get()) != kEchoLength)
      return QUINTARA_ERROR_NO_REPLY;
    if (!Echoed(port, std::span<const std::uint8_t, 4>(tail, 4)))
      return Fail(QUINTARA_ERROR_ACKNOWLEDGE);
    Report(0.0f);
    return QUINTARA_OK;
  }

 private:
  // One word stage: header, the four bytes, then the printer's echo of them.
  int SendWord(Lease& port, FirmwareStage stage, std::span<const std::uint8_t, 4> word) {
    int result = Send(port, FirmwareFrameHeader(stage), Piece(word));
    if (result != QUINTARA_OK) return Fail(result);
    if (!Echoed(port, word)) return Fail(QUINTARA_ERROR_ACKNOWLEDGE);
    Report(static_cast<float>(stage == kStageFirstWord ? 4 : 8) / size_);
    return QUINTARA_OK;
  }

  // A port closed on another thread has no echo to give: a missing
  // acknowledgement.
  bool Echoed(Lease& port, std::span<const std::uint8_t, 4> expected) {
    std::uint8_t reply[kEchoLength] = {};
    const std::optional<int> count = ReplyReader(port).Read(reply, kEchoLength);
    return count && FirmwareEchoMatches(ReceivedBytes(reply, kEchoLength, *count), expected);
  }

  void Report(float value) {
    if (progress_ != nullptr) progress_(value);
  }

  DownloadProgress progress_;
  float size_ = 1.0f;
};

}  // namespace

}  // namespace quintara

using namespace quintara;

// A NULL progress callback means no progress reports are wanted; the upgrade
// still runs. An unusable handle is reported as a failed first write would
// be; a NULL path is not reported.
extern "C" QUINTARA_API int FirmwareUpgrade(PrinterHandle handle, const char* path,
                                            DownloadProgress progress) {
  Upgrade upgrade(progress);
  const int result = WithPort(handle, {path}, [&](Lease& port) { return upgrade.Run(port, path); });
  return result == QUINTARA_ERROR_HANDLE ? upgrade.Fail(result) : result;
}
