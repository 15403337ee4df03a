// quintara-emulator: a stand-in printer on TCP that records jobs and answers
// the library's queries.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "answers.h"
#include "discovery_responder.h"
#include "options.h"
#include "server.h"

int main(int argc, char** argv) {
  using namespace emulator;
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "quintara-emulator";
  ParseResult parsed = ParseOptions(argc, argv);
  if (parsed.outcome == ParseOutcome::Help) {
    std::fputs(HelpText(program).c_str(), stdout);
    return 0;
  }
  if (parsed.outcome == ParseOutcome::Version) {
    std::printf("quintara-emulator %s\n", QUINTARA_PACKAGE_VERSION);
    return 0;
  }
  if (parsed.outcome == ParseOutcome::Error) {
    std::fprintf(stderr, "%s: %s (see --help)\n", program.c_str(), parsed.error.c_str());
    return 2;
  }
  const Options& options = parsed.options;

  for (const auto& [flag, dir] :
       {std::pair{"--out", options.outDir}, std::pair{"--render", options.renderDir}}) {
    if (dir.empty()) continue;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
      std::fprintf(stderr, "%s: cannot use %s %s: %s\n", program.c_str(), flag, dir.c_str(),
                   ec ? ec.message().c_str() : "not a directory");
      return 1;
    }
  }

  // SIGINT and SIGTERM are taken through a descriptor in the poll loop, so a
  // stop is handled between two events and every job file is completed.
  // A shell starts background jobs with SIGINT ignored; take it back.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
  int stopFd = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
  if (stopFd < 0) {
    std::perror("signalfd");
    return 1;
  }
  signal(SIGPIPE, SIG_IGN);

  Server server(options, BuildAnswerTable(options.profile));
  std::string address;
  if (std::string error = server.Listen(address); !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }
  // Discovery runs on its own thread until `discovery` goes out of scope.
  DiscoveryResponder discovery(options.net);
  std::string discoveryAddress;
  if (options.discovery) {
    if (std::string error = discovery.Start(discoveryAddress); !error.empty()) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return 1;
    }
  }
  std::printf("listening on %s\n", address.c_str());
  if (options.discovery) std::printf("discovery on %s\n", discoveryAddress.c_str());
  std::fflush(stdout);

  if (std::string error = server.Run(stopFd); !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }
  signalfd_siginfo info{};
  if (::read(stopFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    LogLine(std::string("stopped by ") + (info.ssi_signo == SIGINT ? "SIGINT" : "SIGTERM"));
  }
  // Every job file is complete by now. A preview still being drawn when
  // the wait ends is not waited for: the process leaves at once.
  if (!server.FinishPreviews(stopFd, kPreviewStopLimit)) {
    std::fflush(stdout);
    ::_exit(0);
  }
  ::close(stopFd);
  return 0;
}
