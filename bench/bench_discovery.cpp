// Network discovery: the CPU a 2-second search spends when nothing answers.
// The wait is a poll on the search sockets, so it should cost next to
// nothing (target: at most 0.05 s per search; a search that polled its
// sockets in a loop would burn the whole 2 s). It searches from a network
// namespace of its own with one veth link and nobody listening on the far
// side, so it needs root; it never broadcasts on this machine's own network.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "discovery/net_namespaces.h"
#include "quintara.h"

namespace {

using discovery_test::InNamespace;
using discovery_test::NamespacePair;

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_SearchTwoSecondsNoAnswerCpu(benchmark::State& state) {
  NamespacePair namespaces(1);
  if (!namespaces.error().empty()) {
    state.SkipWithError(("needs a network namespace (run as root): " + namespaces.error()).c_str());
    return;
  }
  InNamespace in(namespaces.host());
  state.SetLabel("from a namespace, nobody answering");
  double cpu = 0;
  for (auto _ : state) {
    double before = ThreadCpuSeconds();
    int result = SearchEscNetDevice(2, nullptr, nullptr);
    cpu += ThreadCpuSeconds() - before;
    if (result != 0) {
      state.SkipWithError("no local address to search from");
      break;
    }
  }
  state.counters["cpu_s_per_search"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SearchTwoSecondsNoAnswerCpu)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
