// The emulator answering status queries (DLE EOT) while heavy jobs are
// drawn: a feeder keeps its drawing threads busy with jobs that take the
// renderer over a second each, and the benchmark times each query's round trip,
// on one open connection and on a new connection per query (as a status
// check from a fresh handle does). Counters: queries per second and the
// round trip's percentiles in microseconds. Arg 0 is the same without any
// drawing, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "emulator/emulator_process.h"

namespace {

using emulator_test::Bytes;
using emulator_test::Client;
using emulator_test::EmulatorProcess;
using emulator_test::TempDir;
using Clock = std::chrono::steady_clock;

const Bytes kStatusRequest = {0x10, 0x04, 0x01};

// A job that takes the renderer over a second within its bounds: 64
// labels (as many as it draws for a job), each with 60 QR codes (about
// 470 KB of ZPL).
Bytes HeavyJob() {
  std::string label = "^XA^PW1024^LL1024";
  for (int i = 0; i < 60; ++i) label += "^FO0,0^BQN,2,3^FDHA," + std::string(100, 'A') + "^FS";
  label += "^XZ";
  std::string zpl;
  for (int i = 0; i < 64; ++i) zpl += label;
  return Bytes(zpl.begin(), zpl.end());
}

// Sends a heavy job every 500 ms, each on a connection of its own, while it
// lives: the drawing threads always have one to draw.
class Feeder {
 public:
  explicit Feeder(int port) {
    thread_ = std::thread([this, port] {
      const Bytes job = HeavyJob();
      while (!stop_) {
        {
          Client client(port);
          client.Send(job);
        }
        ++sent_;
        for (int i = 0; i < 50 && !stop_; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }
  ~Feeder() {
    stop_ = true;
    thread_.join();
  }
  int sent() const { return sent_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> sent_{0};
  std::thread thread_;
};

void Report(benchmark::State& state, std::vector<double>& micros, int jobs) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) {
    return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
  };
  state.counters["queries_per_s"] =
      benchmark::Counter(static_cast<double>(micros.size()), benchmark::Counter::kIsRate);
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = micros.back();
  state.counters["jobs_sent"] = jobs;
}

// range(0): 1 while heavy jobs are drawn, 0 without. range(1): 1 for a
// new connection per query, 0 for one open connection.
void BM_StatusQuery(benchmark::State& state) {
  const bool drawing = state.range(0) != 0, fresh = state.range(1) != 0;
  TempDir dir;
  EmulatorProcess emulator({"--render", dir.path()});
  if (emulator.port() == 0) {
    state.SkipWithError(emulator.StartError().c_str());
    return;
  }
  std::unique_ptr<Feeder> feeder;
  if (drawing) {
    feeder = std::make_unique<Feeder>(emulator.port());
    // The first job is being drawn before timing starts.
    if (!emulator.WaitForLog("job-000001 from")) {
      state.SkipWithError("the emulator took no job");
      return;
    }
  }
  std::unique_ptr<Client> open;
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (fresh || !open) open = std::make_unique<Client>(emulator.port());
    if (!open->Send(kStatusRequest) || open->Receive(1).size() != 1) {
      state.SkipWithError("a status query was not answered within 5 s");
      break;
    }
    if (fresh) open.reset();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  Report(state, micros, feeder ? feeder->sent() : 0);
}
BENCHMARK(BM_StatusQuery)
    ->ArgNames({"drawing", "fresh"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
