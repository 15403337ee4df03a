// The datagram rules without a network: the settings bytes, which answers
// reach the callback, and that printed text stays within the bytes received
// (each datagram is copied into a buffer of its exact size, so a read past
// its end is caught under AddressSanitizer).
#include <gtest/gtest.h>

#include <memory>

#include "discovery/net_datagrams.h"
#include "support/bytes.h"

namespace {

using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::S;
using namespace quintara::discovery;

// An exact-size heap copy, so nothing lies beyond its last byte.
struct Exact {
  explicit Exact(const Bytes& bytes)
      : size(bytes.size()), data(std::make_unique<std::uint8_t[]>(bytes.size())) {
    std::copy(bytes.begin(), bytes.end(), data.get());
  }
  std::span<const std::uint8_t> view() const { return {data.get(), size}; }
  std::size_t size;
  std::unique_ptr<std::uint8_t[]> data;
};

Bytes RecordBytes(const NetDeviceRecord& record) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
  return Bytes(p, p + sizeof record);
}

TEST(SettingsDatagram, IsTheMagicTheFieldsAndTheFixedPairs) {
  const std::uint8_t mac[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  const std::uint8_t ip[] = {192, 168, 1, 90}, mask[] = {255, 255, 255, 0},
                     gateway[] = {192, 168, 1, 1};
  const SettingsDatagram datagram =
      BuildSettingsDatagram(SettingsRecord(mac, ip, mask, gateway, 0));
  EXPECT_TRUE(quintara::testing::SameBytes(
      Bytes(datagram.begin(), datagram.end()),
      Cat({S("QD0001SAVE"), B({0x00, 0x11, 0x22, 0x33, 0x44, 0x55}), B({0x22, 0x00}),
           B({0xC0, 0xA8, 0x01, 0x5A}), B({0xFF, 0xFF, 0xFF, 0x00}), B({0xC0, 0xA8, 0x01, 0x01}),
           B({0x8C, 0x17}), B({0x00})})));
}

const Bytes kRecord =
    B({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});

struct AnswerCase {
  const char* name;
  Bytes datagram;
  bool accepted;  // the record is kRecord
  Bytes text;     // what is printed
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, ReachTheCallbackOnlyWhole) {
  const AnswerCase& c = GetParam();
  const Exact datagram(c.datagram);
  auto record = ParseAnswer(datagram.view());
  ASSERT_EQ(record.has_value(), c.accepted);
  if (record) {
    EXPECT_TRUE(quintara::testing::SameBytes(RecordBytes(*record), kRecord));
  }
  const std::string_view text = DatagramText(datagram.view());
  EXPECT_EQ(std::string(text), std::string(c.text.begin(), c.text.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    ::testing::Values(
        AnswerCase{"whole_answer", Cat({S("QD0001FOUND"), kRecord}), true,
                   Cat({S("QD0001FOUND"), kRecord})},
        AnswerCase{"longer_answer_uses_bytes_11_to_33", Cat({S("QD0001FOUND"), kRecord, S("more")}),
                   true, Cat({S("QD0001FOUND"), kRecord, S("more")})},
        AnswerCase{"one_byte_short",
                   Cat({S("QD0001FOUND"), Bytes(kRecord.begin(), kRecord.end() - 1)}), false,
                   Cat({S("QD0001FOUND"), Bytes(kRecord.begin(), kRecord.end() - 1)})},
        AnswerCase{"magic_only", S("QD0001FOUND"), false, S("QD0001FOUND")},
        AnswerCase{"other_magic", Cat({S("QD0001FOUNE"), kRecord}), false,
                   Cat({S("QD0001FOUNE"), kRecord})},
        AnswerCase{"text_ends_at_a_zero_byte", Cat({S("HELLO"), B({0}), S("tail")}), false,
                   S("HELLO")},
        AnswerCase{"empty", {}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// NULL for any of the four byte strings: -1 before anything is sent.
TEST(SetEscNetInfo, NullFieldIsRefused) {
  const unsigned char six[6] = {}, four[4] = {};
  EXPECT_EQ(SetEscNetInfo(nullptr, four, four, four, 0), -1);
  EXPECT_EQ(SetEscNetInfo(six, nullptr, four, four, 0), -1);
  EXPECT_EQ(SetEscNetInfo(six, four, nullptr, four, 0), -1);
  EXPECT_EQ(SetEscNetInfo(six, four, four, nullptr, 0), -1);
}

}  // namespace
