#pragma once
// The numbered versions of k208.ini and k208.dat that the peer tests pass between two
// processes. Every value of a version tells its number, so a reader can tell a complete
// version from a mix of two or from a partial file.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Unit2z.h"

namespace k208::robustness {

// ---- k208.ini, written by the peer, read by the palette ----

struct FeedbackVersion {
  double Stamp = 0.0;
  std::array<std::string, 5> Values;  // lines 48–52
  CharTypeSizeTable Sizes{};
};

// Version v (v ≥ 1); its stamp, 50000 + v / 1024, is later than the start-up clock of
// the tests (45000.5), so each complete read is adopted.
FeedbackVersion FeedbackOf(int version);
// The 52 lines of that version, CR LF each.
std::string FeedbackBytes(int version);
// The version whose values a palette adopted: the five adopted selection fields and the
// sizes it read must all be those of one version.
std::optional<int> AdoptedVersion(const CurrentSelection& selection,
                                  const CharTypeSizeTable& sizes);

// ---- k208.dat, written by the palette, read by the peer ----

// The text content (line 3) that tells version v.
std::string SettingsText(int version);
// The version that bytes hold when they are the reference file (a complete k208.dat)
// with only line 3 replaced by SettingsText(v); nullopt for anything else.
std::optional<int> SettingsVersionOf(std::string_view bytes, std::string_view reference);

}  // namespace k208::robustness
