// The version and notice texts, and the sentence for every result code.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "base/result_codes.h"
#include "quintara.h"

namespace quintara::testing {
namespace {

// Comparing the pointers as well as the text shows that the second call hands out the same string
// instead of building a new one.
TEST(Identity, SdkVersionIsOneConstantText) {
  const char* first = GetSdkVer();
  EXPECT_STREQ(first, "Quintara.Windows.SDK_2.1.0.1");
  EXPECT_EQ(GetSdkVer(), first);
}

// Gives 0 to 15, or -1 for any other character, so the caller must check the sign before combining
// digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lowercase is not the form
}

TEST(Identity, CopyRightIsMftAnd55UppercaseHexBytesOfATwoLineText) {
  const char* text = GetCopyRight();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(GetCopyRight(), text);
  const std::string_view s(text);
  // Four characters of prefix, then 55 pairs of digits with 54 spaces between them: 4 + 110 + 54 =
  // 168.
  ASSERT_EQ(s.size(), 168u);
  ASSERT_EQ(s.substr(0, 4), "MFT:");

  std::string notice;
  // Each step covers two digits and a separator. The last pair starts at 166, so i + 1 is 167 and
  // still inside the text, while i + 2 equals the size and no separator is expected.
  for (std::size_t i = 4; i < s.size(); i += 3) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    ASSERT_GE(hi, 0) << "at " << i;
    ASSERT_GE(lo, 0) << "at " << i + 1;
    if (i + 2 < s.size()) {
      ASSERT_EQ(s[i + 2], ' ') << "separator at " << i + 2;
    }
    // The first digit is the high half: "4D" gives 4 * 16 + 13 = 77, the letter M.
    notice.push_back(static_cast<char>(hi * 16 + lo));
  }
  ASSERT_EQ(notice.size(), 55u);
  // Two lines: one line break, text on both sides of it, nothing else unprintable.
  const std::size_t br = notice.find('\n');
  ASSERT_NE(br, std::string::npos);
  EXPECT_EQ(notice.find('\n', br + 1), std::string::npos);
  std::string first = notice.substr(0, br);
  // Accepts both line endings: a carriage return before the break belongs to the break and must
  // not reach the control byte check.
  if (!first.empty() && first.back() == '\r') first.pop_back();
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(notice.substr(br + 1).empty());
  for (char c : first + notice.substr(br + 1))
    EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << "control byte in the notice";
}

TEST(ResultText, EveryCodeHasItsOwnSentence) {
  std::set<std::string> seen;
  std::set<int> codes;
  for (const ResultInfo& r : AllResults()) {
    SCOPED_TRACE(r.name);
    const char* text = GetResultText(r.code);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, r.text);
    const std::string_view t(text);
    ASSERT_GT(t.size(), 1u);
    EXPECT_TRUE(t.front() >= 'A' && t.front() <= 'Z') << text;
    EXPECT_EQ(t.back(), '.') << text;
    // insert reports false in second when the value is already there, so a sentence used by two
    // codes fails at the later one.
    EXPECT_TRUE(seen.insert(text).second) << "shared sentence";
    EXPECT_TRUE(codes.insert(r.code).second) << "code listed twice";
    // Positive numbers are left to system errors, so a positive code in the table would collide
    // with them.
    EXPECT_TRUE(r.code <= 0);
  }
  // The codes the rest of the library returns.
  for (int code : {0, -1, -2, -3, -4, -5, -8, -9, -11, -17, -18, -19, -21})
    EXPECT_EQ(codes.count(code), 1u) << code;
}

TEST(ResultText, PositiveCodeIsTheSystemErrorAndUnknownCodesStillGetAText) {
  EXPECT_STREQ(GetResultText(EIO), std::strerror(EIO));
  EXPECT_STREQ(GetResultText(ENODEV), std::strerror(ENODEV));
  // The texts are constants: the same pointer from every thread, even for a
  // code the system does not know.
  for (int code : {EIO, 1 << 30}) {
    const char* here = GetResultText(code);
    const char* there = nullptr;
    // The thread is joined at once, so there is set before it is compared. A text kept in a buffer
    // per thread would give a different pointer.
    std::thread([&] { there = GetResultText(code); }).join();
    EXPECT_EQ(here, there) << code;
    EXPECT_GT(std::strlen(here), 0u);
  }
  // None of these codes may borrow a sentence from the table, since that would report an unknown
  // code as a known result.
  for (int code : {-6, -7, -10, -100, INT32_MIN}) {
    const char* text = GetResultText(code);
    ASSERT_NE(text, nullptr) << code;
    EXPECT_GT(std::strlen(text), 0u) << code;
    for (const ResultInfo& r : AllResults()) EXPECT_STRNE(text, r.text) << code;
  }
}

}  // namespace
}  // namespace quintara::testing
