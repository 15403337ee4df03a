// Shared parts of the broadcast tests: a fixture that makes the namespaces
// (or skips, saying why), and a search run from the host namespace.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "net_namespaces.h"
#include "quintara.h"
#include "support/bytes.h"

namespace discovery_test {

using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::S;

// Namespaces with `Links` veth pairs, made for each test.
template <int Links>
class BroadcastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!namespaces_.error().empty()) {
      GTEST_SKIP() << "network namespaces cannot be made here (this needs root and iproute2): "
                   << namespaces_.error();
    }
  }
  NamespacePair namespaces_{Links};
};

// What a search gave.
struct SearchOutcome {
  int result = 0;
  std::vector<Bytes> records;      // each record the callback received, in order
  std::vector<std::string> lines;  // each line printed, in order
  std::chrono::duration<double> elapsed{};
};

// SearchEscNetDevice in namespace `ns`, with a callback that keeps the
// records (or a NULL callback), and its printed lines captured.
SearchOutcome SearchFrom(const std::string& ns, int timeoutSeconds, bool withCallback = true);

// SetEscNetInfo in namespace `ns`.
int SetInfoFrom(const std::string& ns, const Bytes& mac, const Bytes& ip, const Bytes& mask,
                const Bytes& gateway, int dhcp);

// "Response from server: " + text + "\n", the line a datagram is printed as.
std::string ResponseLine(const Bytes& text);

}  // namespace discovery_test
