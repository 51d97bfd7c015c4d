/*
 * Joins ASCII words and a native path into one UTF-16 line for the debugger.
 */
#include "platform/DebugOutput.h"

#include <windows.h>

#include <string>

namespace k208 {
namespace {

void AppendAscii(std::string_view text, std::wstring& out) {
  // Through unsigned char first: where char is signed, 0xE9 would otherwise widen to 0xFFE9.
  for (char c : text) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
}

}  // namespace

void ReportToDebugger(std::string_view step, const std::filesystem::path& file,
                      std::string_view outcome) {
  std::wstring line = L"k208: ";
  AppendAscii(step, line);
  line += L' ';
  line += file.native();
  line += L": ";
  AppendAscii(outcome, line);
  line += L'\n';
  OutputDebugStringW(line.c_str());
}

}  // namespace k208
