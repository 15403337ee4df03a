// A label printer firmware download through the library to the emulator on
// loopback, 50 MiB (and 5 MiB beside it): the rate from the call until the
// emulator has recorded every byte, and how much the process's peak resident
// memory grows during the call (the same for both sizes: it does not grow
// with the file).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "emulator/emulator_process.h"
#include "quintara.h"

namespace {

using emulator_test::EmulatorProcess;
using emulator_test::TempDir;

// Written a mebibyte at a time, so the benchmark itself never holds the file.
bool WriteFirmware(const std::string& path, std::size_t bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::vector<unsigned char> chunk(1u << 20);
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes; done += chunk.size()) {
    for (std::size_t i = 0; i < chunk.size(); ++i)
      chunk[i] = static_cast<unsigned char>((done + i) * 2654435761u >> 13);
    ok = std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
  }
  return std::fclose(file) == 0 && ok;
}

// VmRSS or VmHWM of this process in KiB; -1 when unreadable.
long StatusKib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Resets the peak (VmHWM) to the current resident size.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

std::u16string Wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// A caller's progress callback, as an application would pass one.
std::size_t g_reports = 0;
void CountProgress(float) {
  ++g_reports;
}

void BM_FirmwareDownloadMiB(benchmark::State& state) {
  const std::size_t firmwareBytes = static_cast<std::size_t>(state.range(0)) << 20;
  TempDir dir;
  const std::string path = dir.File("firmware.bin");
  if (!WriteFirmware(path, firmwareBytes)) {
    state.SkipWithError("cannot write the firmware file");
    return;
  }
  EmulatorProcess emulator({"--out", dir.File("jobs")});
  if (emulator.port() == 0) {
    state.SkipWithError(emulator.StartError().c_str());
    return;
  }
  const std::u16string port = Wide("NET,127.0.0.1," + std::to_string(emulator.port()));
  const std::u16string widePath = Wide(path);
  long growthKib = 0;
  unsigned job = 0;
  for (auto _ : state) {
    PrinterHandle handle = InitPrinter(u"bench");
    if (OpenPort(handle, port.c_str()) != QUINTARA_OK) {
      ReleasePrinter(handle);
      state.SkipWithError("cannot connect to the emulator");
      break;
    }
    const bool peakReset = ResetPeak();
    const long before = StatusKib("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    const int result = ZPL_FirmwareUpgrade(handle, widePath.c_str(), CountProgress);
    const long peak = StatusKib("VmHWM");
    ReleasePrinter(handle);
    // The emulator logs the job once it has received and recorded all of it.
    char name[32];
    std::snprintf(name, sizeof name, "job-%06u from", ++job);
    bool recorded = emulator.WaitForLog(name);
    if (recorded) {
      const std::string log = emulator.Log();
      const std::size_t at = log.find(name);
      const std::string line = log.substr(at, log.find('\n', at) - at);
      recorded =
          line.find(": " + std::to_string(firmwareBytes) + " bytes, recorded") != std::string::npos;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (result != QUINTARA_OK || !recorded) {
      state.SkipWithError("the download failed or the emulator did not record all of it");
      break;
    }
    if (peakReset && before >= 0 && peak >= 0) growthKib = std::max(growthKib, peak - before);
    state.SetIterationTime(took.count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * firmwareBytes));
  state.counters["peak_rss_growth_kib"] = static_cast<double>(growthKib);
}
BENCHMARK(BM_FirmwareDownloadMiB)
    ->Arg(5)
    ->Arg(50)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
