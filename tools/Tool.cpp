// k208-cad-sim: command dispatch, help and exit status.
#include <exception>

#include "tools/Commands.h"
#include "tools/Language.h"

#ifndef K208_VERSION
// Must be a string literal: Run joins it to the text around it by literal concatenation.
#define K208_VERSION "unknown"
#endif

namespace k208::cadsim {
namespace {

// Written by hand, not generated from the option tables below, so a new option or default has to
// be entered here and in kHelpJapanese as well.
constexpr std::string_view kHelp =
    R"(Usage: k208-cad-sim COMMAND [DIR] [OPTION]...
Stands in for the CAD side of k208: reads the palette's SettingsFile k208.dat and
writes the drawing transform's FeedbackFile k208.ini, both in folder DIR (default:
the current folder).

Commands:
  show [DIR]                print the 13 values of DIR/k208.dat, one NAME=VALUE a line
  feedback [DIR] [OPTION]   write DIR/k208.ini as one run of the drawing transform
  preview [DIR] -o FILE     draw what DIR/k208.dat asks for as an SVG picture
  help                      print this help

Options for feedback (a last-used value not given is that of DIR/k208.dat, or
its default when there is no such file):
      --size N=W,H,D        width, height and spacing of character type N (1-10),
                            drawing mm; default from 2,2,0 (N=1) to 10,10,1 (N=10)
      --color N=C           colour number of character type N; default (N+1)/2
      --stamp SERIAL        time stamp as a date serial: days since 1899-12-30,
                            local time (default: now)
      --stamp-offset SEC    time stamp: now plus SEC seconds (may be negative)
      --char-type ENTRY     last-used character-type entry (line 48)
      --text TEXT           last-used text (line 49)
      --angle TEXT          last-used angle (line 50)
      --vertical 0|1        last-used vertical writing (line 51)
      --base-point 0-8      last-used base point (line 52)
      --slow MS             write in pieces, MS milliseconds apart, holding the
                            file open all the while
      --pieces K            number of pieces for --slow (2-100, default 4)
      --wait MS             how long to retry an open that another program refuses
                            by holding the file (Windows; default 10000)
  -v, --verbose             report each piece written, on standard error

Options for preview:
  -o, --output FILE         write the SVG (UTF-8) to FILE; '-' for standard output

The preview draws the text in drawing mm, turned by its angle about its base point
(the filled one of nine red marks), with its character cells, the margin box
(dashed), where the next line or column would stand (grey, at the line or column
spacing) and the under-, over- and side lines on the margin box. The picture is
ImageWidth mm wide; every value of the file is written under it.

Options for every command:
      --encoding ENC        print in ENC: utf-8, cp932 or auto (default: UTF-8;
                            on Windows the console's code page; under Wine UTF-8
                            to a pipe or a file)
      --language LANG       speak LANG: en, ja or auto (default: the user's
                            language; Japanese on a Japanese system)
  -h, --help                print this help and exit
      --version             print the version and exit

Texts on the command line are read in the terminal's encoding and written to
k208.ini in code page 932, one line each, CR LF. k208.ini is written in place, not
through a temporary file, as the drawing transform does; without --slow it is whole
when the command ends. No command ever changes or deletes k208.dat.

Exit status:
  0  success
  1  a folder or file could not be read or written
  2  bad usage (unknown command or option, bad number)
)";

constexpr std::string_view kHelpJapanese =
    R"(使い方: k208-cad-sim コマンド [フォルダー] [オプション]...
Jw_cad と外部変形の代わりをする確認用のプログラムです。パレットが書く
k208.dat を読み、外部変形が書く k208.ini を書きます。どちらもフォルダーの中の
ファイルです（フォルダーを省くと、いまのフォルダー）。

コマンド:
  show [フォルダー]         k208.dat の設定を、項目ごとに一行ずつ表示します
  feedback [フォルダー]     外部変形を一回実行したように k208.ini を書きます
  preview [フォルダー] -o ファイル
                            k208.dat の設定で作図される文字を SVG の図にします
  help                      この説明を表示します

feedback のオプション（外部変形が最後に使った値のうち、指定しないものは k208.dat
の値、k208.dat がなければ初めの値になります）:
      --size N=W,H,D        Jw_cad の文字種 N（1～10）の幅・高さ・間隔
                            （図寸mm）。初めの値は 2,2,0（N=1）から
                            10,10,1（N=10）まで
      --color N=C           文字種 N の色No。初めの値は (N+1)/2
      --stamp 数値          書いた時刻。1899 年 12 月 30 日からの日数で、端数は
                            時刻（その土地の時刻。初めの値は、いま）
      --stamp-offset 秒     書いた時刻を、いまから 秒 だけずらします（負でも可）
      --char-type 文字種    最後に使った文字種（k208.ini の 48 行目）
      --text 文字           最後に使った文字（49 行目）
      --angle 角度          最後に使った角度（50 行目）
      --vertical 0|1        最後に使った縦字の指定（51 行目）
      --base-point 0-8      最後に使った基点（52 行目。0 左下 … 8 右上）
      --slow ミリ秒         ファイルを開いたまま、ミリ秒 おきに分けて書きます
      --pieces K            --slow で分ける数（2～100。初めの値は 4）
      --wait ミリ秒         ほかのプログラムがファイルを使っていて開けないとき、
                            開けるまで待つ時間（Windows。初めの値は 10000）
  -v, --verbose             書いた部分ごとに、標準エラー出力に知らせます

preview のオプション:
  -o, --output ファイル     SVG（UTF-8）をファイルに書きます。'-' なら標準出力

図には、文字が図寸mmで、角度だけ回して基点（九つの赤い印のうち塗りつぶした
もの）に置いて描かれます。文字の枠、余白の枠（破線）、次の行や列の位置（灰色、
行間・列間の位置）、余白の枠に付く下線・上線・左右線も描かれます。図の幅は
画像横幅（図寸mm）で、k208.dat のすべての値が図の下に書かれます。

どのコマンドにも使えるオプション:
      --encoding 文字コード 表示の文字コード: utf-8、cp932、auto（初めの値は
                            UTF-8。Windows ではコンソールのコードページ、Wine で
                            パイプやファイルに出すときは UTF-8）
      --language 言語       表示の言語: en（英語）、ja（日本語）、auto
                            （初めの値。日本語の環境では日本語）
  -h, --help                この説明を表示して終わります
      --version             版を表示して終わります

コマンドラインの文字は端末の文字コードで読み、k208.ini にはシフトJIS で、
一つの値を一行（行末は CR LF）にして書きます。k208.ini は外部変形と同じように、
一時ファイルを使わずにその場で書きます。--slow を付けなければ、コマンドが
終わったときにはファイルはできあがっています。k208.dat を書き換えたり削除
したりすることはありません。

終了コード:
  0  成功
  1  フォルダーやファイルを読めない、または書けない
  2  使い方の誤り（知らないコマンドやオプション、数値の誤り）
)";

// Each entry gives the long name, the one-letter form (0 for none) and whether a value follows.
// Run parses with the table of the chosen command alone, so "encoding" and "language" are repeated
// in every table.
constexpr OptionSpec kShowOptions[] = {{"encoding", 0, true}, {"language", 0, true}};
constexpr OptionSpec kFeedbackOptions[] = {
    {"encoding", 0, true},   {"language", 0, true},   {"size", 0, true},
    {"color", 0, true},
    {"stamp", 0, true},      {"stamp-offset", 0, true}, {"char-type", 0, true},
    {"text", 0, true},       {"angle", 0, true},      {"vertical", 0, true},
    {"base-point", 0, true}, {"slow", 0, true},       {"pieces", 0, true},
    {"wait", 0, true},       {"verbose", 'v', false},
};
constexpr OptionSpec kPreviewOptions[] = {
    {"encoding", 0, true}, {"language", 0, true}, {"output", 'o', true}};

// One row of the dispatch table. Run returns nothing: a command reports failure by throwing, and
// RunTool turns the exception into the exit status.
struct Command {
  std::string_view Name;
  std::span<const OptionSpec> Options;
  void (*Run)(const ParsedCommandLine&, const ToolContext&);
};

// The "help" word and --version are not here because Run answers them before it searches this
// table.
constexpr Command kCommands[] = {
    {"show", kShowOptions, RunShow},
    {"feedback", kFeedbackOptions, RunFeedback},
    {"preview", kPreviewOptions, RunPreview},
};

// Matches exact spellings, so "Utf-8" or an empty name throws UsageError, which ends in exit
// status 2.
Encoding EncodingNamed(std::string_view name) {
  if (name == "auto") return Encoding::Auto;
  if (name == "utf-8" || name == "utf8" || name == "UTF-8") return Encoding::Utf8;
  if (name == "cp932" || name == "CP932" || name == "shift_jis" || name == "sjis")
    return Encoding::Cp932;
  throw UsageError(Say("unknown encoding '", "知らない文字コード '") + std::string(name) +
                   Say("' (utf-8, cp932 or auto)", "'（utf-8、cp932、auto のどれか）"));
}

// "auto" asks the system again, so it also replaces a language set earlier on the command line.
Language LanguageNamed(std::string_view name) {
  if (name == "auto") return UserLanguage();
  if (name == "en" || name == "english") return Language::English;
  if (name == "ja" || name == "japanese") return Language::Japanese;
  throw UsageError(Say("unknown language '", "知らない言語 '") + std::string(name) +
                   Say("' (en, ja or auto)", "'（en、ja、auto のどれか）"));
}

// The value of the option --NAME wherever it stands before "--"; "" when not given.
std::string_view EarlyValue(std::span<const std::string> args, std::string_view name) {
  // The scan goes on after a match, so the last value wins: "--language ja --language=en" gives
  // "en". The result views the text in args and must not outlive it.
  const std::string flag = "--" + std::string(name);
  std::string_view value;
  for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    // A flag that is the last argument has no value and is passed over here.
    if (args[i] == flag && i + 1 < args.size()) value = args[i + 1];
    else if (args[i].starts_with(flag + "=")) value = std::string_view(args[i]).substr(flag.size() + 1);
  }
  return value;
}

// The language and the encoding asked for, looked up before anything else can go wrong,
// so that even the message about a bad option comes out in them.
void EarlySettings(std::span<const std::string> args, ToolContext& context) {
  // The user's own language comes first, so it stays in effect when the option is missing or names
  // an unknown language.
  SetLanguage(UserLanguage());
  try {
    // A bad name is dropped here because nothing can report it yet; Run throws for it when it
    // applies the option itself.
    if (const std::string_view language = EarlyValue(args, "language"); !language.empty())
      SetLanguage(LanguageNamed(language));
  } catch (const UsageError&) {
  }
  try {
    // Has a try block of its own, so a bad language does not keep a good encoding from taking
    // effect.
    if (const std::string_view encoding = EarlyValue(args, "encoding"); !encoding.empty())
      context.PrintEncoding = EncodingNamed(encoding);
  } catch (const UsageError&) {
  }
}

// Returns 0 or throws: usage errors leave as UsageError, and whatever a command throws passes
// through to RunTool. The steps run in order: leading options, help and version, then the command
// with its own options.
int Run(std::span<const std::string> args, ToolContext& context) {
  // --language and --encoding may also stand before the command.
  while (!args.empty() && (args[0].starts_with("--language") || args[0].starts_with("--encoding"))) {
    // The loop condition tests the prefix alone, so an argument such as "--languages" gets in too;
    // the tests below tell the real forms apart.
    const bool language = args[0].starts_with("--language");
    const std::string_view name = language ? "--language" : "--encoding";
    std::string_view value;
    // The separate form uses up two arguments, as in "--language ja". value views the string
    // itself, not the span, so it stays valid when args is narrowed.
    if (args[0] == name && args.size() > 1) {
      value = args[1];
      args = args.subspan(2);
    } else if (args[0].size() > name.size() && args[0][name.size()] == '=') {
      // The joined form uses up one argument: for "--language=ja" the name has 10 characters, so
      // the value starts at index 11.
      value = std::string_view(args[0]).substr(name.size() + 1);
      args = args.subspan(1);
    } else {
      // Neither form fits: a longer name, or a flag with nothing after it. It stays in args[0] and
      // ends below as an unknown option.
      break;
    }
    // Applied in order of appearance, and an unknown name throws here, so the command does not
    // start.
    if (language) SetLanguage(LanguageNamed(value));
    else context.PrintEncoding = EncodingNamed(value);
  }
  // Reached also when leading options were all there was, as in "--language ja" alone.
  if (args.empty()) throw UsageError(Say("no command given", "コマンドがありません"));
  const std::string& first = args[0];
  // Picked after the leading options, which may just have changed the language.
  const std::string_view help = CurrentLanguage() == Language::Japanese ? kHelpJapanese : kHelp;
  // Arguments after one of these words are not looked at, so "help show" prints the same text as
  // "help".
  if (first == "--help" || first == "-h" || first == "help") {
    Print(Stream::Out, help, context.PrintEncoding);
    return 0;
  }
  if (first == "--version") {
    Print(Stream::Out, "k208-cad-sim " K208_VERSION "\n", context.PrintEncoding);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (command.Name != first) continue;
    const ParsedCommandLine parsed = ParseCommandLine(args.subspan(1), command.Options);
    // EarlySettings has tried these values already but swallowed bad names; here a bad one throws.
    // It comes before the help test, so "show --help" prints in the language and encoding given
    // after the command, and a bad name is an error even beside --help.
    for (const auto& [name, value] : parsed.Options) {
      if (name == "encoding") context.PrintEncoding = EncodingNamed(value);
      if (name == "language") SetLanguage(LanguageNamed(value));
    }
    if (parsed.Help) {
      // Chosen anew because the loop above may have switched the language since help was set: in
      // "--language en show --language ja --help" the leading option sets English, and the
      // command's own option then sets Japanese.
      Print(Stream::Out, CurrentLanguage() == Language::Japanese ? kHelpJapanese : kHelp,
            context.PrintEncoding);
      return 0;
    }
    // Returning normally is what counts as success, so a command must throw to get a non-zero exit
    // status.
    command.Run(parsed, context);
    return 0;
  }
  // No command matched. A leading dash only decides the wording; both cases end in exit status 2.
  if (first.starts_with("-"))
    throw UsageError(Say("unknown option '", "知らないオプション '") + first + "'");
  throw UsageError(Say("unknown command '", "知らないコマンド '") + first + "'");
}

}  // namespace

// Turns the outcome of Run into the exit status: 2 for a UsageError, 1 for a FileError or another
// std::exception, otherwise what Run returned. Errors are noted through the context, so standard
// handling stays in one place and commands need only throw.
int RunTool(std::span<const std::string> args) {
  // Declared outside the try block so that the handlers use the same context, with the encoding
  // that EarlySettings or Run stored in it.
  ToolContext context;
  EarlySettings(args, context);
  try {
    return Run(args, context);
  } catch (const UsageError& e) {
    // Only usage errors get the pointer to --help; for a file that cannot be read or written it
    // would not help.
    context.Note(std::string(e.what()) +
                 Say(" (see 'k208-cad-sim --help')", "。使い方: k208-cad-sim --help"));
    return 2;
  } catch (const FileError& e) {
    context.Note(e.what());
    return 1;
  } catch (const std::exception& e) {
    context.Note(e.what());
    return 1;
  }
}

}  // namespace k208::cadsim
