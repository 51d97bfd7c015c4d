/*
 * Sorts arguments into operands and options by a table of specs the caller passes in, and converts
 * option texts to numbers. Parsing checks only whether an option exists and has its value; the
 * text itself is judged later, when a command hands it to one of the Parse functions. Both stages
 * report failure by throwing UsageError with a message built through Say.
 */
#include "tools/CommandLine.h"

#include <charconv>
#include <cmath>

#include "tools/Language.h"

namespace k208::cadsim {
namespace {

const OptionSpec* FindLong(std::span<const OptionSpec> specs, std::string_view name) {
  for (const OptionSpec& spec : specs)
    if (spec.Long == name) return &spec;
  return nullptr;
}

const OptionSpec* FindShort(std::span<const OptionSpec> specs, char name) {
  for (const OptionSpec& spec : specs)
    if (spec.Short != 0 && spec.Short == name) return &spec;
  return nullptr;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string TakesNoValue(std::string_view option) {
  return Say("option ", "オプション ") + Quoted(option) + Say(" takes no value", " に値は付けられません");
}

std::string BadNumber(std::string_view text, std::string_view what) {
  return Say("bad number ", "数値の誤り ") + Quoted(text) + Say(" for ", "（") + std::string(what) +
         Say("", "）");
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> args,
                                   std::span<const OptionSpec> specs) {
  ParsedCommandLine parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as operands. A bare "-5" does not: it is looked up as
    // the short option "5" unless the option before it took it as a value.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.Operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Tested before the specs, so a spec cannot claim these names. Parsing goes on, and a wrong
    // option later in the line still throws.
    if (arg == "--help" || arg == "-h") {
      parsed.Help = true;
      continue;
    }

    const OptionSpec* spec = nullptr;
    std::string_view shown;
    std::optional<std::string> attached;
    if (arg.starts_with("--")) {
      const size_t equals = arg.find('=');
      // Only the first "=" splits, so "--size=1=2,2,0" gives the name "size" and the value
      // "1=2,2,0". Without "=", the huge count is clamped to the end of the text.
      const std::string_view name = std::string_view(arg).substr(2, equals - 2);
      spec = FindLong(specs, name);
      shown = std::string_view(arg).substr(0, equals);
      if (spec && equals != std::string::npos) {
        if (!spec->TakesValue) throw UsageError(TakesNoValue(shown));
        attached = arg.substr(equals + 1);
      }
    } else {
      spec = FindShort(specs, arg[1]);
      shown = std::string_view(arg).substr(0, 2);
      if (spec && arg.size() > 2) {
        if (!spec->TakesValue) throw UsageError(TakesNoValue(shown));
        // Everything after the letter is the value: "-x5" gives "5", and "-x=5" gives "=5".
        attached = arg.substr(2);
      }
    }
    if (!spec) throw UsageError(Say("unknown option ", "知らないオプション ") + Quoted(shown));

    std::string value;
    if (attached) {
      value = *attached;
    } else if (spec->TakesValue) {
      if (i + 1 >= args.size())
        throw UsageError(Say("option ", "オプション ") + Quoted(shown) +
                         Say(" needs a value", " には値が必要です"));
      // The next argument is taken whatever it looks like, so a negative number works as a value,
      // and even "--" is consumed here without ending the options.
      value = args[++i];
    }
    // The name is a view of the spec's own text, which must outlive the result.
    parsed.Options.emplace_back(spec->Long, std::move(value));
  }
  return parsed;
}

double ParseReal(std::string_view text, std::string_view what) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so "2mm" is caught by ptr != end. It
  // also accepts "inf" and "nan", which isfinite turns away.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
    throw UsageError(BadNumber(text, what));
  return value;
}

int32_t ParseInteger(std::string_view text, std::string_view what) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) throw UsageError(BadNumber(text, what));
  return value;
}

int32_t ParseIntegerIn(std::string_view text, int32_t low, int32_t high, std::string_view what) {
  const int32_t value = ParseInteger(text, what);
  if (value < low || value > high) {
    throw UsageError(BadNumber(text, what) + Say(" (", "（") + std::to_string(low) +
                     Say(" to ", "～") + std::to_string(high) + Say(")", "）"));
  }
  return value;
}

}  // namespace k208::cadsim
