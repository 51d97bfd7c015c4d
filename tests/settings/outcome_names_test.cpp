/*
 * Pins the text that NameOf gives for the values of SaveOutcome, SettingsLoad, PresetLoad and
 * FeedbackLoad. The table is filled when the test runs, with one NameOf call per row, and a single
 * loop then compares each name with the spelling beside it. The rows are written by hand, so a new
 * enumerator needs its own row here.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "settings/FeedbackFile.h"
#include "settings/FileAccess.h"
#include "settings/PresetFile.h"
#include "settings/SettingsFile.h"

namespace k208 {
namespace {

// Each name stands beside its value: a value added to an enum without its name, or in
// another place, shows here.
TEST(OutcomeNames, EachValueHasItsOwnName) {
  // Both members only view text they do not own, so what NameOf returns has to outlive the call,
  // as a string literal does.
  struct Case {
    std::string_view name, expected;
  };
  // Read, NoFile, OpenFailed and others occur in several enums; each is asked for by its own type,
  // so the names of one enum do not vouch for another's.
  const Case cases[] = {
      {NameOf(SaveOutcome::Written), "Written"},
      {NameOf(SaveOutcome::TempNotCreated), "TempNotCreated"},
      {NameOf(SaveOutcome::WriteFailed), "WriteFailed"},
      {NameOf(SaveOutcome::MoveFailed), "MoveFailed"},
      {NameOf(SettingsLoad::Read), "Read"},
      {NameOf(SettingsLoad::NoFile), "NoFile"},
      {NameOf(SettingsLoad::WrongHeader), "WrongHeader"},
      {NameOf(SettingsLoad::Held), "Held"},
      {NameOf(SettingsLoad::OpenFailed), "OpenFailed"},
      {NameOf(SettingsLoad::ReadFailed), "ReadFailed"},
      {NameOf(SettingsLoad::LineTooLong), "LineTooLong"},
      {NameOf(SettingsLoad::ValueOverflow), "ValueOverflow"},
      {NameOf(SettingsLoad::Exception), "Exception"},
      {NameOf(PresetLoad::Read), "Read"},
      {NameOf(PresetLoad::NoFile), "NoFile"},
      {NameOf(PresetLoad::Held), "Held"},
      {NameOf(PresetLoad::OpenFailed), "OpenFailed"},
      {NameOf(PresetLoad::ReadFailed), "ReadFailed"},
      {NameOf(PresetLoad::LineTooLong), "LineTooLong"},
      {NameOf(PresetLoad::BadCount), "BadCount"},
      {NameOf(PresetLoad::Exception), "Exception"},
      {NameOf(FeedbackLoad::Read), "Read"},
      {NameOf(FeedbackLoad::NoFile), "NoFile"},
      {NameOf(FeedbackLoad::Unchanged), "Unchanged"},
      {NameOf(FeedbackLoad::OpenFailed), "OpenFailed"},
      {NameOf(FeedbackLoad::ReadFailed), "ReadFailed"},
      {NameOf(FeedbackLoad::LineTooLong), "LineTooLong"},
      {NameOf(FeedbackLoad::ValueOverflow), "ValueOverflow"},
      {NameOf(FeedbackLoad::Exception), "Exception"},
      {NameOf(FeedbackLoad::Raced), "Raced"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
}

}  // namespace
}  // namespace k208
