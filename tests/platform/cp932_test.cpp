#include <gtest/gtest.h>

#include "platform/Cp932.h"
#include "settings/Texts.h"
#include "tests/support/Sjis.h"

namespace k208 {
namespace {

TEST(Cp932, RoundTripsThroughUtf16) {
  struct Case {
    std::string_view cp932;
    std::wstring_view wide;
  };
  const Case cases[] = {
      {text::kTitle, L"[Kelvo] k208\uff1a\u6587\u5b57\u306e\u4f5c\u56f3"},
      {"\x95\x5c", L"\u8868"},                   // 表: trail byte 0x5C
      {"\xb6\xc0", L"\uff76\uff80"},             // half-width ｶﾀ
      {"\x87\x40\x81\x40", L"\u2460\u3000"},     // ① and the full-width space
      {"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Wide(c.cp932), c.wide) << test::Utf8(c.cp932);
    EXPECT_EQ(Narrow(c.wide), c.cp932) << test::Utf8(c.cp932);
    EXPECT_TRUE(CanHoldInCp932(c.wide)) << test::Utf8(c.cp932);
  }
}

TEST(Cp932, WhatItCannotHoldBecomesAQuestionMark) {
  struct Case {
    std::wstring_view wide;
    std::string_view cp932;
  };
  const Case cases[] = {
      {L"a\ud55cb", "a?b"},     // Hangul
      {L"caf\u00e9", "caf?"},   // é: no best-fit "e"
      {L"\u00a9 2024", "? 2024"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(c.wide), c.cp932) << c.cp932;
    EXPECT_FALSE(CanHoldInCp932(c.wide)) << c.cp932;
  }
  // A "?" of its own is a character like any other.
  EXPECT_TRUE(CanHoldInCp932(L"why?"));
}

}  // namespace
}  // namespace k208
