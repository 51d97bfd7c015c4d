#pragma once
// A row of the table that scripts/bench prints: what was measured, against its floor,
// the ratio of the two and the goal for it. Every harness prints its own rows.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace k208::bench {

// Seconds in the unit that suits them, three significant digits.
inline std::string Duration(double seconds) {
  const char* unit = "s";
  double value = seconds;
  if (seconds < 1e-6) {
    value = seconds * 1e9, unit = "ns";
  } else if (seconds < 1e-3) {
    value = seconds * 1e6, unit = "µs";
  } else if (seconds < 1) {
    value = seconds * 1e3, unit = "ms";
  }
  char text[32];
  std::snprintf(text, sizeof text,
                value < 10    ? "%.2f %s"
                : value < 100 ? "%.1f %s"
                              : "%.0f %s",
                value, unit);
  return text;
}

inline std::string Ratio(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f×", ratio);
  return text;
}

// | what | measured | floor | ratio | goal |
inline void PrintRow(const std::string& what, const std::string& measured, const std::string& floor,
                     const std::string& ratio, std::optional<double> goal, bool met = true) {
  std::string verdict = "—";
  if (goal) {
    char text[48];
    // Tenths as 1.5×, finer goals as 1.15×.
    const bool tenths = std::abs(*goal * 10 - std::round(*goal * 10)) < 1e-9;
    std::snprintf(text, sizeof text, tenths ? "≤ %.1f× %s" : "≤ %.2f× %s", *goal,
                  met ? "met" : "MISSED");
    verdict = text;
  }
  std::printf("| %s | %s | %s | %s | %s |\n", what.c_str(), measured.c_str(), floor.c_str(),
              ratio.c_str(), verdict.c_str());
  std::fflush(stdout);
}

// A measured time against its floor's.
inline void PrintTimes(const std::string& what, double measured, double floor,
                       std::optional<double> goal) {
  const double ratio = measured / floor;
  PrintRow(what, Duration(measured), Duration(floor), Ratio(ratio), goal, !goal || ratio <= *goal);
}

}  // namespace k208::bench
