#pragma once
// Fixed texts of the program as code page 932 bytes. Files and controls carry these
// exact bytes, so they are spelled out here rather than left to the compiler's
// execution character set. tests/settings/texts_test.cpp checks each against iconv.
#include <string_view>

namespace k208::text {

inline constexpr std::string_view kUnspecified = "\x28\x96\xb3\x8e\x77\x92\xe8\x29";  // (無指定)
// Line 1 of k208.dat: no blank after the bracket.
inline constexpr std::string_view kSettingsHeader =
    "[Kelvo]k208\x81\x46\x95\xb6\x8e\x9a\x82\xcc\x8d\xec\x90\x7d";  // [Kelvo]k208：文字の作図
// Caption of both windows and the identity of a running instance.
inline constexpr std::string_view kTitle =
    "[Kelvo] k208\x81\x46\x95\xb6\x8e\x9a\x82\xcc\x8d\xec\x90\x7d";  // [Kelvo] k208：文字の作図
inline constexpr std::string_view kDefaultFont =
    "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
inline constexpr std::string_view kItalic = "\x8e\xce";          // 斜
inline constexpr std::string_view kBold = "\x91\xbe";            // 太
inline constexpr std::string_view kNone = "\x96\xb3";            // 無
inline constexpr std::string_view kFullWidthSpace = "\x81\x40";  // 「　」
inline constexpr std::string_view kNotepad = "NOTEPAD.EXE";
// The error box's text when not even the display's fonts can be listed.
inline constexpr std::string_view kNoFontList =
    "\x83\x74\x83\x48\x83\x93\x83\x67\x82\xcc\x88\xea\x97\x97\x82\xf0\x8e\xe6"
    "\x93\xbe\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81\x42";  // フォントの一覧を取得できません。

// The error boxes' texts: a number beyond the range of a double, memory exhausted, and
// any other error.
inline constexpr std::string_view kNumberTooLarge =
    "\x90\x94\x92\x6c\x82\xaa\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xdc\x82\xb7"
    "\x81\x42";  // 数値が大きすぎます。
inline constexpr std::string_view kOutOfMemory =
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x95\x73\x91\xab\x82\xb5\x82\xc4\x82\xa2"
    "\x82\xdc\x82\xb7\x81\x42";  // メモリが不足しています。
inline constexpr std::string_view kUnknownError =
    "\x95\x73\x96\xbe\x82\xc8\x83\x47\x83\x89\x81\x5b\x82\xaa\x94\xad\x90\xb6"
    "\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";  // 不明なエラーが発生しました。

}  // namespace k208::text
