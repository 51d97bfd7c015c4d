// k208-cad-sim: command dispatch, help and exit status.
#include <exception>

#include "tools/Commands.h"

#ifndef K208_VERSION
#define K208_VERSION "unknown"
#endif

namespace k208::cadsim {
namespace {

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
                            on Windows the console's code page)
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

constexpr OptionSpec kShowOptions[] = {{"encoding", 0, true}};
constexpr OptionSpec kFeedbackOptions[] = {
    {"encoding", 0, true},   {"size", 0, true},       {"color", 0, true},
    {"stamp", 0, true},      {"stamp-offset", 0, true}, {"char-type", 0, true},
    {"text", 0, true},       {"angle", 0, true},      {"vertical", 0, true},
    {"base-point", 0, true}, {"slow", 0, true},       {"pieces", 0, true},
    {"wait", 0, true},       {"verbose", 'v', false},
};
constexpr OptionSpec kPreviewOptions[] = {{"encoding", 0, true}, {"output", 'o', true}};

struct Command {
  std::string_view Name;
  std::span<const OptionSpec> Options;
  void (*Run)(const ParsedCommandLine&, const ToolContext&);
};

constexpr Command kCommands[] = {
    {"show", kShowOptions, RunShow},
    {"feedback", kFeedbackOptions, RunFeedback},
    {"preview", kPreviewOptions, RunPreview},
};

Encoding EncodingNamed(std::string_view name) {
  if (name == "auto") return Encoding::Auto;
  if (name == "utf-8" || name == "utf8" || name == "UTF-8") return Encoding::Utf8;
  if (name == "cp932" || name == "CP932" || name == "shift_jis" || name == "sjis")
    return Encoding::Cp932;
  throw UsageError("unknown encoding '" + std::string(name) + "' (utf-8, cp932 or auto)");
}

// The encoding asked for, looked up before anything else can go wrong, so that even the
// message about a bad option comes out in it.
Encoding EarlyEncoding(std::span<const std::string> args) {
  for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    std::string_view value;
    if (args[i] == "--encoding" && i + 1 < args.size()) value = args[i + 1];
    else if (args[i].starts_with("--encoding=")) value = std::string_view(args[i]).substr(11);
    else continue;
    try {
      return EncodingNamed(value);
    } catch (const UsageError&) {
      break;
    }
  }
  return Encoding::Auto;
}

int Run(std::span<const std::string> args, ToolContext& context) {
  if (args.empty()) throw UsageError("no command given");
  const std::string& first = args[0];
  if (first == "--help" || first == "-h" || first == "help") {
    Print(Stream::Out, kHelp, context.PrintEncoding);
    return 0;
  }
  if (first == "--version") {
    Print(Stream::Out, "k208-cad-sim " K208_VERSION "\n", context.PrintEncoding);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (command.Name != first) continue;
    const ParsedCommandLine parsed = ParseCommandLine(args.subspan(1), command.Options);
    for (const auto& [name, value] : parsed.Options)
      if (name == "encoding") context.PrintEncoding = EncodingNamed(value);
    if (parsed.Help) {
      Print(Stream::Out, kHelp, context.PrintEncoding);
      return 0;
    }
    command.Run(parsed, context);
    return 0;
  }
  if (first.starts_with("-")) throw UsageError("unknown option '" + first + "'");
  throw UsageError("unknown command '" + first + "'");
}

}  // namespace

int RunTool(std::span<const std::string> args) {
  ToolContext context;
  context.PrintEncoding = EarlyEncoding(args);
  try {
    return Run(args, context);
  } catch (const UsageError& e) {
    context.Note(std::string(e.what()) + " (see 'k208-cad-sim --help')");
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
