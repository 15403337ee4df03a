// The printer application's whole path: a client's Print-Job (libcups, as
// any IPP client) to the application, PAPPL decoding the PNG, our 1-bit
// pages in the printer's language, the emulator as the printer, until the
// job reads completed. Each job includes the status read before and after
// it, as every job does (an ESC/POS printer is asked DLE EOT 1, 2 and 4,
// each with the library's 200 ms wait; a label printer once).
//   Label:   a 4 x 6 inch label (812 x 1218 dots) on a ZPL printer.
//   Receipt: a 576 x 2000 dot receipt on an ESC/POS printer.
//   ...Raw: a 16-byte raw job on the same printers, for the part of the
//   time that is the status reads and IPP, not the page.
// Counters: the application's peak resident memory (VmHWM) after the jobs
// and what it had grown by since it started; the job's bytes at the printer.
#include <benchmark/benchmark.h>
#include <cups/cups.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "emulator/emulator_process.h"
#include "printer_app/app_process.h"
#include "support/image_files.h"

namespace {

using printer_app_test::AppProcess;
using printer_app_test::TempDir;

// VmHWM of a process, in KiB.
long PeakKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Stripes and squares: about half the dots print.
std::string WriteDocument(const TempDir& dir, int width, int height) {
  std::vector<std::uint32_t> argb;
  argb.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool dark = (y / 24) % 3 == 0 ? (x / 6) % 2 == 0 : ((x / 40) + (y / 40)) % 2 == 0;
      argb.push_back(dark ? 0xFF000000u : 0xFFFFFFFFu);
    }
  }
  const std::string path = dir.File("document.png");
  quintara::testing::WritePng(path, width, height, argb);
  return path;
}

// Print-Job, then Get-Job-Attributes until the job has ended; its state.
int PrintAndWait(int port, const std::string& queue, const std::string& file, const char* format) {
  http_t* http =
      httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
  if (http == nullptr) return 0;
  const std::string resource = "/ipp/print/" + queue;
  const std::string uri = "ipp://127.0.0.1:" + std::to_string(port) + resource;
  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, "bench");
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format);
  ipp_t* response = cupsDoFileRequest(http, request, resource.c_str(), file.c_str());
  ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
  const int job = id != nullptr ? ippGetInteger(id, 0) : 0;
  ippDelete(response);
  int state = 0;
  while (job > 0 && state < IPP_JSTATE_CANCELED) {
    ipp_t* get = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(get, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddInteger(get, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(get, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "job-state");
    ipp_t* answer = cupsDoRequest(http, get, resource.c_str());
    ipp_attribute_t* s = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
    state = s != nullptr ? ippGetInteger(s, 0) : IPP_JSTATE_ABORTED;
    ippDelete(answer);
    if (state < IPP_JSTATE_CANCELED) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  httpClose(http);
  return state;
}

void PrintThroughTheApplication(benchmark::State& state, const char* language, int width,
                                int height) {
  const bool raw = width == 0;
  TempDir dir;
  emulator_test::EmulatorProcess printer({"--out", dir.File("jobs")});
  AppProcess app(
      {"--state", dir.File("state"), "--status-interval", "3600", "--printer",
       std::string("q,") + language + ",NET,127.0.0.1," + std::to_string(printer.port())});
  if (printer.port() == 0 || app.port() == 0) {
    state.SkipWithError((printer.StartError() + app.StartError()).c_str());
    return;
  }
  std::string document = dir.File("raw.bin");
  if (raw) {
    std::ofstream(document) << "0123456789abcdef";
  } else {
    document = WriteDocument(dir, width, height);
  }
  const std::string format =
      raw ? "application/vnd.quintara-" + std::string(language) : "image/png";
  const long startKib = PeakKib(app.pid());
  for (auto _ : state) {
    if (PrintAndWait(app.port(), "q", document, format.c_str()) != IPP_JSTATE_COMPLETED) {
      state.SkipWithError("the job did not complete");
      break;
    }
  }
  const long peakKib = PeakKib(app.pid());
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKib) / 1024;
  state.counters["rss_growth_MiB"] = static_cast<double>(peakKib - startKib) / 1024;
  printer.Stop(SIGTERM);
  std::size_t largest = 0;
  for (const auto& job : printer_app_test::RecordedJobs(dir.File("jobs")))
    largest = std::max(largest, job.size());
  state.counters["largest_job_bytes"] = static_cast<double>(largest);
}

void BM_Label4x6Zpl(benchmark::State& state) {
  PrintThroughTheApplication(state, "zpl", 812, 1218);
}
void BM_Receipt576x2000EscPos(benchmark::State& state) {
  PrintThroughTheApplication(state, "escpos", 576, 2000);
}

void BM_Label4x6ZplRaw(benchmark::State& state) {
  PrintThroughTheApplication(state, "zpl", 0, 0);
}
void BM_Receipt576x2000EscPosRaw(benchmark::State& state) {
  PrintThroughTheApplication(state, "escpos", 0, 0);
}

BENCHMARK(BM_Label4x6Zpl)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_Receipt576x2000EscPos)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_Label4x6ZplRaw)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_Receipt576x2000EscPosRaw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
