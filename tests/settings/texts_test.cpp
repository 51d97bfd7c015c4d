/*
 * One test pins each listed text constant to the exact bytes of its code page 932 spelling. The
 * table holds the readable UTF-8 form, and Sjis converts it at run time, so the comparison is byte
 * for byte and includes the length.
 */
#include <gtest/gtest.h>

#include "settings/Texts.h"
#include "tests/support/Sjis.h"

namespace k208 {
namespace {

using test::Sjis;

TEST(Texts, FixedTextsAreTheirCodePage932Spellings) {
  struct Case {
    std::string_view bytes;
    const char* utf8;
  };
  const Case cases[] = {
      {text::kUnspecified, "(無指定)"},
      {text::kSettingsHeader, "[Kelvo]k208：文字の作図"},
      {text::kTitle, "[Kelvo] k208：文字の作図"},
      {text::kVersionInfoItem, "バージョン情報(&V)"},
      {text::kVersionInfo, "バージョン情報"},
      {text::kVersion, "バージョン "},
      {text::kDefaultFont, "ＭＳ ゴシック"},
      {text::kItalic, "斜"},
      {text::kBold, "太"},
      {text::kNone, "無"},
      {text::kFullWidthSpace, "　"},
      {text::kNoFontList, "フォントの一覧を取得できません。"},
      {text::kNumberTooLarge, "数値が大きすぎます。"},
      {text::kOutOfMemory, "メモリが不足しています。"},
      {text::kUnknownError, "不明なエラーが発生しました。"},
      {text::kFaultHeld, "ほかのプログラムが開いています"},
      {text::kFaultDiskFull, "ディスクがいっぱいです"},
      {text::kFaultReadOnly, "読み取り専用になっています"},
      {text::kFaultAccessDenied, "アクセスが拒否されました"},
      {text::kFaultUnknown, "原因はわかりません"},
      {text::kNoticeBefore, "k208.dat に書き込めません（"},
      {text::kNoticeAfter,
       "）。\r\nパレットの選択は、まだ k208.dat に保存されていません。\r\n"
       "書き込めるようになりしだい、自動で保存します。"},
      {text::kClosingBefore, "k208.dat に書き込めませんでした（"},
      {text::kClosingAfter, "）。\r\nパレットの最後の変更は k208.dat に保存されないまま終了します。"},
  };
  // The view is copied into a std::string so that both sides compare as whole strings. EXPECT_EQ
  // does not stop the loop, so one run reports each row that differs, named by its UTF-8 spelling.
  for (const Case& c : cases) EXPECT_EQ(std::string(c.bytes), Sjis(c.utf8)) << c.utf8;
}

}  // namespace
}  // namespace k208
