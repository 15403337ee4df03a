// Datagrams arriving at the discovery socket: the answer parser and the text
// printed for every datagram, on exactly the bytes received (at most the
// 100 bytes a read takes).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "discovery/net_datagrams.h"
#include "exact_input.h"

using namespace quintara::discovery;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quintara::fuzzing::ExactBytes datagram(
      {data, size < kAnswerCapacity ? size : kAnswerCapacity});
  const auto bytes = datagram.span();

  const auto record = ParseAnswer(bytes);
  const bool isAnswer = bytes.size() >= kAnswerSize &&
                        std::memcmp(bytes.data(), kAnswerMagic.data(), kAnswerMagic.size()) == 0;
  if (record.has_value() != isAnswer) std::abort();
  if (record && std::memcmp(&*record, bytes.data() + kAnswerMagic.size(), kRecordSize) != 0)
    std::abort();

  const std::string_view text = DatagramText(bytes);
  const auto* begin = reinterpret_cast<const std::uint8_t*>(text.data());
  if (text.size() > bytes.size() || (!text.empty() && begin != bytes.data()) ||
      text.find('\0') != std::string_view::npos ||
      (text.size() < bytes.size() && bytes[text.size()] != 0))
    std::abort();
  return 0;
}
