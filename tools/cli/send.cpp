// quintara send PORT FILE...: raw bytes prepared elsewhere, file after file,
// with progress for large transfers.
#include <quintara.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "cli_error.h"
#include "commands.h"
#include "printer.h"
#include "progress.h"

namespace cli {
namespace {

// Transfers at least this large show their progress.
constexpr std::uint64_t kProgressFrom = 256 * 1024;
// Bytes handed to WriteData per call: large enough to keep a network port
// busy, small enough that progress moves.
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

void AddSendCommand(CLI::App& app, Report&) {
  struct Args {
    std::string port;
    std::vector<std::string> files;
    bool quiet = false;
  };
  static Args args;
  CLI::App* cmd = app.add_subcommand(
      "send", "send files of printer commands as they are (a job prepared elsewhere)");
  AddPortArgument(*cmd, args.port);
  cmd->add_option("FILE", args.files, "files to send, in this order")->required();
  cmd->add_flag("-q,--quiet", args.quiet, "no progress display");
  cmd->footer(R"(Examples:
  quintara send 192.168.1.50 receipt.bin
  quintara send NET,192.168.1.60,9100 header.zpl labels.zpl
Transfers of 256 KiB or more show their progress on standard error.)");
  cmd->callback([] {
    // All files are checked and sized before the printer is opened, so a missing second file stops
    // the command before any byte of the first is sent.
    for (const auto& f : args.files) RequireFile(f);
    std::uint64_t total = 0;
    for (const auto& f : args.files) total += FileSizeOrFail(f);
    Printer printer(args.port);
    Progress progress("sending", total, !args.quiet && total >= kProgressFrom);
    std::vector<char> block(kBlock);
    std::uint64_t sent = 0;
    for (const auto& path : args.files) {
      std::ifstream in(path, std::ios::binary);
      if (!in) Fail("cannot open " + path);
      // A short last read puts the stream in a failed state but still delivers its bytes, so the
      // count is what decides whether there is something to send. A file of 150000 bytes goes out
      // as 65536, 65536 and 18928. One of exactly 65536 bytes needs a second read, which gets 0
      // and leaves the loop.
      while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<int>(in.gcount());
        if (got <= 0) break;
        int code = WriteData(printer.handle(), block.data(), got);
        if (code != QUINTARA_OK) {
          // The progress display is ended first so that the error message does not run into it.
          progress.Finish();
          printer.Check("sending " + path + " failed after " + std::to_string(sent) + " of " +
                            std::to_string(total) + " bytes",
                        code);
        }
        // Grows only after WriteData has accepted a block, so the failure message above counts
        // complete blocks and leaves out the one that failed.
        sent += static_cast<std::uint64_t>(got);
        progress.Bytes(sent);
      }
      if (in.bad()) Fail("cannot read " + path);
    }
    progress.Finish();
    std::printf("sent %llu bytes (%zu file%s) to %s\n", static_cast<unsigned long long>(sent),
                args.files.size(), args.files.size() == 1 ? "" : "s", printer.device().c_str());
  });
}

}  // namespace cli
