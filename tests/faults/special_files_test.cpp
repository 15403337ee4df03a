// Paths that name no regular file, through every export that reads a file:
// a FIFO nobody writes to, a directory, a terminal nobody types on and an
// endless device. Each export must refuse at once with its own code for an
// unusable file and send nothing (ZPL has sent its field origin by then),
// not wait in open() for a writer or in read() for data that never comes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/files.h"
#include "support/ports.h"
#include "support/pty_pair.h"

namespace quintara::testing {
namespace {

using namespace std::chrono_literals;

// Far more than a refusal needs, far less than any wait the library has.
constexpr auto kAtOnce = 2s;

// A path that is not a regular file, and how to end a call that waits on it
// (so a failing test still ends).
class SpecialFile {
 public:
  virtual ~SpecialFile() = default;
  virtual std::string path() const = 0;
  virtual void Release() {}
};

class Fifo final : public SpecialFile {
 public:
  Fifo() : path_(dir_.File("image.png")) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
  }
  std::string path() const override { return path_; }
  // A writer that comes and goes: an open waiting for one returns, and its
  // reads find the end of the data.
  void Release() override {
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }

 private:
  TempDir dir_;
  std::string path_;
};

class Directory final : public SpecialFile {
 public:
  std::string path() const override { return dir_.path(); }

 private:
  TempDir dir_;
};

// The slave side of a pty whose master never writes: a read waits for ever.
class Terminal final : public SpecialFile {
 public:
  std::string path() const override { return pty_.SlavePath(); }
  void Release() override { pty_.Unplug(); }

 private:
  PtyPair pty_;
};

// A device that never ends: reading it whole takes until a size limit.
class Zeros final : public SpecialFile {
 public:
  std::string path() const override { return "/dev/zero"; }
};

std::u16string Utf16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

struct Export {
  const char* name;
  int refused;       // the export's code for a file it cannot use
  Bytes sentAnyway;  // what has gone out before the file is opened
  std::function<int(PrinterHandle, const std::string&)> call;
};

void NoProgress(float) {}

const Export kExports[] = {
    {"PrintImage",
     QUINTARA_ERROR_IMAGE,
     {},
     [](PrinterHandle h, const std::string& p) { return PrintImage(h, p.c_str(), 0); }},
    {"PrintImageW",
     QUINTARA_ERROR_IMAGE,
     {},
     [](PrinterHandle h, const std::string& p) { return PrintImageW(h, Utf16(p).c_str(), 0); }},
    {"DefineNVImageCompatible",
     QUINTARA_ERROR_IMAGE,
     {},
     [](PrinterHandle h, const std::string& p) {
       const char* list[] = {p.c_str()};
       return DefineNVImageCompatible(h, list, 1);
     }},
    {"DefineNVImageCompatibleW",
     QUINTARA_ERROR_IMAGE,
     {},
     [](PrinterHandle h, const std::string& p) {
       const std::u16string wide = Utf16(p);
       const char16_t* list[] = {wide.c_str()};
       return DefineNVImageCompatibleW(h, list, 1);
     }},
    {"TSPL_Image",
     QUINTARA_ERROR_IMAGE,
     {},
     [](PrinterHandle h, const std::string& p) { return TSPL_Image(h, 10, 20, 0, p.c_str()); }},
    {"TSPL_ImageW",
     QUINTARA_ERROR_IMAGE,
     {},
     [](PrinterHandle h, const std::string& p) {
       return TSPL_ImageW(h, 10, 20, 0, Utf16(p).c_str());
     }},
    {"CPCL_AddImage",
     QUINTARA_ERROR_IMAGE,
     {},
     [](PrinterHandle h, const std::string& p) {
       return CPCL_AddImage(h, 0, 10, 20, Utf16(p).c_str());
     }},
    {"ZPL_PrintImage", QUINTARA_ERROR_IMAGE, S("^FO10,20\r\n"),
     [](PrinterHandle h, const std::string& p) {
       return ZPL_PrintImage(h, 10, 20, Utf16(p).c_str());
     }},
    {"FirmwareUpgrade",
     QUINTARA_ERROR_NO_REPLY,
     {},
     [](PrinterHandle h, const std::string& p) {
       return FirmwareUpgrade(h, p.c_str(), NoProgress);
     }},
    {"ZPL_FirmwareUpgrade",
     QUINTARA_ERROR_NO_REPLY,
     {},
     [](PrinterHandle h, const std::string& p) {
       return ZPL_FirmwareUpgrade(h, Utf16(p).c_str(), NoProgress);
     }},
    {"ZPL_FontDownload",
     QUINTARA_ERROR_NO_REPLY,
     {},
     [](PrinterHandle h, const std::string& p) {
       return ZPL_FontDownload(h, Utf16(p).c_str(), NoProgress);
     }},
};

struct FileKind {
  const char* name;
  std::function<std::unique_ptr<SpecialFile>()> make;
};

const FileKind kFiles[] = {
    {"FIFO without a writer", [] { return std::make_unique<Fifo>(); }},
    {"directory", [] { return std::make_unique<Directory>(); }},
    {"terminal without input", [] { return std::make_unique<Terminal>(); }},
    {"/dev/zero", [] { return std::make_unique<Zeros>(); }},
};

TEST(SpecialFiles, EveryFileExportRefusesAtOnceAndSendsNothing) {
  for (const FileKind& kind : kFiles) {
    for (const Export& e : kExports) {
      SCOPED_TRACE(std::string(e.name) + " on a " + kind.name);
      const std::unique_ptr<SpecialFile> file = kind.make();
      TestPrinter<RecordingPort> printer;
      auto call =
          std::async(std::launch::async, [&] { return e.call(printer.handle(), file->path()); });
      const bool ended = call.wait_for(kAtOnce) == std::future_status::ready;
      if (!ended) file->Release();
      EXPECT_TRUE(ended) << "the call waited on the file";
      EXPECT_EQ(call.get(), e.refused);
      EXPECT_TRUE(SameBytes(printer.port().Joined(), e.sentAnyway));
    }
  }
}

}  // namespace
}  // namespace quintara::testing
