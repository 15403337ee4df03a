#include "flash_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "log_text.h"

namespace emulator {

namespace {

// Ten digits reach 9999999999, which fits a 64-bit size_t.
constexpr std::size_t kMaxSizeDigits = 10;

// A name that stays inside the directory.
bool PlainFileName(const std::string& name) {
  // The length 2 is needed to include the zero byte in the search; a zero inside the name would
  // cut the path short at c_str().
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

class FlashFile final : public DataSink {
 public:
  FlashFile(const std::string& directory, std::string name, std::size_t size)
      : name_(std::move(name)), size_(size) {
    if (directory.empty()) {
      note_ = "not stored (no --out)";
      return;
    }
    if (!PlainFileName(name_)) {
      note_ = "not stored: not a plain file name";
      return;
    }
    if (::mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST) {
      Fail("cannot create " + directory);
      return;
    }
    finalPath_ = directory + "/" + name_;
    // A name of its own, whatever the file's name: two downloads of one
    // name at once never write into the same file.
    std::string part = directory + "/.download-XXXXXX";
    fd_ = ::mkostemp(part.data(), O_CLOEXEC);
    if (fd_ < 0) {
      Fail("cannot create a file in " + directory);
      return;
    }
    partPath_ = part;
    ::fchmod(fd_, 0644);
  }

  ~FlashFile() override {
    if (finished_) return;
    Discard();
    LogLine("download of " + Quoted(name_) + " ended after " + std::to_string(received_) + " of " +
            std::to_string(size_) + " bytes; not stored");
  }

  std::string Started() const override {
    std::string line =
        "download " + Quoted(name_) + ", " + std::to_string(size_) + " bytes: receiving";
    if (fd_ < 0) line += "; " + note_;
    return line;
  }

  void Append(std::span<const std::uint8_t> data) override {
    received_ += data.size();
    while (fd_ >= 0 && !data.empty()) {
      ssize_t n = ::write(fd_, data.data(), data.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Fail("cannot write " + partPath_);
        return;
      }
      data = data.subspan(static_cast<std::size_t>(n));
    }
  }

  Reply Finish() override {
    finished_ = true;
    std::string what = "download " + Quoted(name_) + ", " + std::to_string(size_) + " bytes";
    if (fd_ >= 0) {
      const bool closed = ::close(fd_) == 0;
      fd_ = -1;
      if (!closed) {
        Fail("cannot close " + partPath_);
      } else if (::rename(partPath_.c_str(), finalPath_.c_str()) != 0) {
        Fail("cannot rename " + partPath_);
      } else {
        note_ = "stored as " + Quoted(finalPath_);
      }
    }
    return Reply{{}, what + ", " + note_};
  }

 private:
  void Fail(const std::string& what) {
    // errno is read before Discard, whose calls may change it.
    note_ = "not stored: " + what + ": " + std::strerror(errno);
    Discard();
  }
  void Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!partPath_.empty()) ::unlink(partPath_.c_str());
  }

  std::string name_;
  std::size_t size_;
  std::size_t received_ = 0;
  std::string finalPath_, partPath_;
  int fd_ = -1;
  std::string note_;
  bool finished_ = false;
};

}  // namespace

// Running out of bytes before a decision gives the default verdict. For A.TTF",1234, the quote is
// at index 5, the digits add up to 1234 and the final comma completes the header.
HeaderVerdict ReadDownloadHeader(std::span<const std::uint8_t> header) {
  const auto quote = std::find(header.begin(), header.end(), '"');
  if (quote == header.end()) return {};
  if (quote == header.begin()) return {HeaderVerdict::kBad};
  auto at = quote + 1;
  if (at == header.end()) return {};
  if (*at++ != ',') return {HeaderVerdict::kBad};
  std::size_t size = 0, digits = 0;
  for (; at != header.end(); ++at) {
    if (*at == ',') {
      // The closing comma must be the last byte given, and at least one digit must come before it.
      if (digits == 0 || at + 1 != header.end()) return {HeaderVerdict::kBad};
      return {HeaderVerdict::kComplete, size};
    }
    if (*at < '0' || *at > '9' || ++digits > kMaxSizeDigits) return {HeaderVerdict::kBad};
    size = size * 10 + static_cast<std::size_t>(*at - '0');
  }
  return {};
}

std::string DownloadName(std::span<const std::uint8_t> header) {
  const auto quote = std::find(header.begin(), header.end(), '"');
  return std::string(header.begin(), quote);
}

std::unique_ptr<DataSink> OpenFlashFile(const std::string& directory, const std::string& name,
                                        std::size_t size) {
  return std::make_unique<FlashFile>(directory, name, size);
}

}  // namespace emulator
