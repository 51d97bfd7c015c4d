#pragma once
// Option parsing for k208-cad-sim and the two kinds of error it ends with.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace k208::cadsim {

// Exit status 2: the command line is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Exit status 1: a file could not be read or written. The message (UTF-8) names the path
// and the reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::string_view Long;  // without the leading "--"
  char Short = 0;         // 0: none
  bool TakesValue = false;
};

struct ParsedCommandLine {
  std::vector<std::string> Operands;
  // In command-line order, by long name; a repeated option appears each time.
  std::vector<std::pair<std::string_view, std::string>> Options;
  bool Help = false;
};

// "--name VALUE", "--name=VALUE", "-x VALUE", "-xVALUE"; "--" ends the options; "-h" and
// "--help" set Help. Throws UsageError for an unknown option or a missing value.
ParsedCommandLine ParseCommandLine(std::span<const std::string> args,
                                   std::span<const OptionSpec> specs);

// Whole-text numbers in the C locale; `what` names the option in the message of the
// UsageError they throw otherwise.
double ParseReal(std::string_view text, std::string_view what);
int32_t ParseInteger(std::string_view text, std::string_view what);
int32_t ParseIntegerIn(std::string_view text, int32_t low, int32_t high, std::string_view what);

}  // namespace k208::cadsim
