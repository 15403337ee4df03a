// Network port costs on loopback: the CPU an asynchronous read spends while
// it waits for a reply that never comes, and the rate of a large WriteData.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "net/loopback_server.h"
#include "quintara.h"

namespace {

using quintara::testing::LoopbackServer;

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::u16string NetString(std::uint16_t port) {
  std::string text = "NET,127.0.0.1," + std::to_string(port);
  return std::u16string(text.begin(), text.end());
}

// A handle opened asynchronously on the server; nullptr after reporting why not.
PrinterHandle Connect(benchmark::State& state, LoopbackServer& server) {
  if (!server.ok()) {
    state.SkipWithError("no loopback listener");
    return nullptr;
  }
  PrinterHandle handle = InitPrinter(u"bench");
  if (OpenPort(handle, NetString(server.port()).c_str()) != 0 || !server.WaitForClients(1)) {
    ReleasePrinter(handle);
    state.SkipWithError("cannot connect on loopback");
    return nullptr;
  }
  return handle;
}

// The read waits 3 to 4 s for nothing; the benchmark's CPU time (this
// thread's) is what that wait costs.
void BM_AsyncReadTimeoutCpu(benchmark::State& state) {
  LoopbackServer server;
  PrinterHandle handle = Connect(state, server);
  if (handle == nullptr) return;
  std::uint8_t buffer[64];
  double cpu = 0;
  for (auto _ : state) {
    double before = ThreadCpuSeconds();
    int result = ReadData(handle, buffer, sizeof buffer);
    cpu += ThreadCpuSeconds() - before;
    if (result != -1) state.SkipWithError("the read did not time out");
  }
  state.counters["cpu_s_per_read"] = cpu / static_cast<double>(state.iterations());
  ReleasePrinter(handle);
}
BENCHMARK(BM_AsyncReadTimeoutCpu)->Iterations(2)->Unit(benchmark::kMillisecond);

// 10 MiB through WriteData (256-byte port writes), timed until the reader
// has all of it.
void BM_WriteData10MiB(benchmark::State& state) {
  LoopbackServer server(LoopbackServer::Options{.keepData = false});
  PrinterHandle handle = Connect(state, server);
  if (handle == nullptr) return;
  const std::vector<std::uint8_t> data(10u << 20, 0x55);
  std::size_t total = 0;
  for (auto _ : state) {
    if (WriteData(handle, data.data(), static_cast<int>(data.size())) != 0) {
      state.SkipWithError("WriteData failed");
      break;
    }
    total += data.size();
    if (!server.WaitForBytes(total)) {
      state.SkipWithError("the reader did not get every byte");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
  ReleasePrinter(handle);
}
BENCHMARK(BM_WriteData10MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor for the figure above: the same 10 MiB in 256-byte send() calls
// on a plain socket, without the library.
void BM_PlainSend256Baseline(benchmark::State& state) {
  LoopbackServer server(LoopbackServer::Options{.keepData = false});
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(server.port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int buffer = 0x100000;
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  if (!server.ok() || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
      !server.WaitForClients(1)) {
    state.SkipWithError("cannot connect on loopback");
    ::close(fd);
    return;
  }
  const std::vector<std::uint8_t> data(10u << 20, 0x55);
  std::size_t total = 0;
  for (auto _ : state) {
    for (std::size_t off = 0; off < data.size(); off += 256) {
      std::size_t done = 0;
      while (done < 256) {
        ssize_t n = ::send(fd, data.data() + off + done, 256 - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
    }
    total += data.size();
    if (!server.WaitForBytes(total)) {
      state.SkipWithError("the reader did not get every byte");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
  ::close(fd);
}
BENCHMARK(BM_PlainSend256Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
