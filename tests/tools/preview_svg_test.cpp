// The preview picture: every value of the SettingsFile shows in it, texts are escaped,
// and the angle forms of the dialog's help text are understood.
#include <gtest/gtest.h>

#include <functional>

#include "settings/Texts.h"
#include "tests/support/Sjis.h"
#include "tests/tools/XmlCheck.h"
#include "tools/PreviewSvg.h"

namespace k208::cadsim {
namespace {

using test::ElementWithId;
using test::Sjis;

// Renders a PreviewInput with RenderPreviewSvg and compares pieces of the returned SVG text, cut
// out by element id or attribute, so no stored picture is needed. The rendering tests start from
// BaseInput, alter some fields and render again, which ties a difference to what was altered. The
// angle test skips the picture and calls AngleDegrees directly. Spacing and margins are not zero
// here, so a test that wants none must overwrite them.
PreviewInput BaseInput() {
  PreviewInput input;
  CurrentSelection& s = input.Selection;
  s.SelCharType = Sjis("[0],W=3,H=4,D=0.5,(2),\"ＭＳ ゴシック\",-,-");
  s.SelText = Sjis("文字A");
  s.SelAngle = "0";
  s.SelSpacing = "2,1";
  s.SelMargin = "1,1,1,1";
  input.ImageWidth = 100;
  input.EditorPath = "C:\\WINDOWS\\NOTEPAD.EXE";
  return input;
}

struct FieldChange {
  const char* name;
  // Edits the input in place and returns nothing, so the caller has to render the unchanged
  // picture first.
  std::function<void(PreviewInput&)> change;
  // What must differ: the drawing, the picture's width, or the caption.
  enum Part { Drawing, Width, Caption } part;
  bool vertical = false;  // compared with the vertical picture instead
};

// From the base, one field at a time; each change must show where its part says.
TEST(PreviewSvg, EveryFieldOfTheSettingsFileChangesThePicture) {
  // A SelCharType row repeats the whole base string with one value altered, such as W=5 for W=3;
  // if the base string changes, these rows must follow it. The rows for SelBasePoint 8 and 9 are
  // each compared with the base, not with each other.
  const FieldChange changes[] = {
      {"SelCharType width", [](PreviewInput& in) { in.Selection.SelCharType = Sjis("[0],W=5,H=4,D=0.5,(2),\"ＭＳ ゴシック\",-,-"); }, FieldChange::Drawing},
      {"SelCharType height", [](PreviewInput& in) { in.Selection.SelCharType = Sjis("[0],W=3,H=6,D=0.5,(2),\"ＭＳ ゴシック\",-,-"); }, FieldChange::Drawing},
      {"SelCharType gap", [](PreviewInput& in) { in.Selection.SelCharType = Sjis("[0],W=3,H=4,D=1,(2),\"ＭＳ ゴシック\",-,-"); }, FieldChange::Drawing},
      {"SelCharType colour", [](PreviewInput& in) { in.Selection.SelCharType = Sjis("[0],W=3,H=4,D=0.5,(sxf2),\"ＭＳ ゴシック\",-,-"); }, FieldChange::Drawing},
      {"SelCharType font", [](PreviewInput& in) { in.Selection.SelCharType = Sjis("[0],W=3,H=4,D=0.5,(2),\"ＭＳ 明朝\",-,-"); }, FieldChange::Drawing},
      {"SelCharType italic", [](PreviewInput& in) { in.Selection.SelCharType = Sjis("[0],W=3,H=4,D=0.5,(2),\"ＭＳ ゴシック\",斜,-"); }, FieldChange::Drawing},
      {"SelCharType bold", [](PreviewInput& in) { in.Selection.SelCharType = Sjis("[0],W=3,H=4,D=0.5,(2),\"ＭＳ ゴシック\",-,太"); }, FieldChange::Drawing},
      {"SelText", [](PreviewInput& in) { in.Selection.SelText = Sjis("文字B"); }, FieldChange::Drawing},
      {"SelAngle", [](PreviewInput& in) { in.Selection.SelAngle = "30"; }, FieldChange::Drawing},
      {"SelAngle seconds", [](PreviewInput& in) { in.Selection.SelAngle = "0@@0@30"; }, FieldChange::Drawing},
      {"SelSpacing line", [](PreviewInput& in) { in.Selection.SelSpacing = "5,1"; }, FieldChange::Drawing},
      {"SelSpacing column", [](PreviewInput& in) { in.Selection.SelSpacing = "2,4"; }, FieldChange::Drawing, true},
      {"SelMargin", [](PreviewInput& in) { in.Selection.SelMargin = "1,1,1,3"; }, FieldChange::Drawing},
      {"SelBasePoint", [](PreviewInput& in) { in.Selection.SelBasePoint = 8; }, FieldChange::Drawing},
      {"SelBasePoint out of range", [](PreviewInput& in) { in.Selection.SelBasePoint = 9; }, FieldChange::Drawing},
      {"SelVertical", [](PreviewInput& in) { in.Selection.SelVertical = 1; }, FieldChange::Drawing},
      {"SelUnderline", [](PreviewInput& in) { in.Selection.SelUnderline = 1; }, FieldChange::Drawing},
      {"SelOverline", [](PreviewInput& in) { in.Selection.SelOverline = 1; }, FieldChange::Drawing},
      {"SelSideLines", [](PreviewInput& in) { in.Selection.SelSideLines = 1; }, FieldChange::Drawing},
      {"ImageWidth", [](PreviewInput& in) { in.ImageWidth = 50; }, FieldChange::Width},
      {"EditorPath", [](PreviewInput& in) { in.EditorPath = "D:\\edit.exe"; }, FieldChange::Caption},
  };
  // Narrows the comparison to one piece of the SVG, so that a value showing up only in the caption
  // cannot pass for a change of the drawing.
  auto part = [](const std::string& svg, FieldChange::Part p) {
    switch (p) {
      case FieldChange::Drawing: return ElementWithId(svg, "drawing");
      case FieldChange::Width: return test::AttributeOf(svg, "svg", "width");
      case FieldChange::Caption: return ElementWithId(svg, "caption");
    }
    // Reached only for a value outside the enumerators; the empty result would then stop the test
    // at the ASSERT_NE below.
    return std::string();
  };
  for (const FieldChange& c : changes) {
    SCOPED_TRACE(c.name);
    PreviewInput input = BaseInput();
    // Set before both renderings, so the direction is the same in both and cannot itself be the
    // difference. The SelVertical row leaves it at 0 and turns it to 1 in its change.
    input.Selection.SelVertical = c.vertical ? 1 : 0;
    const std::string base = RenderPreviewSvg(input);
    c.change(input);
    const std::string changed = RenderPreviewSvg(input);
    EXPECT_EQ(test::XmlProblem(changed), "");
    // Without this, a piece missing from the base picture would differ from any piece found later,
    // and the row would pass for the wrong reason.
    ASSERT_NE(part(base, c.part), "");
    EXPECT_NE(part(base, c.part), part(changed, c.part));
  }
}

// "(無指定)" means the default: no turn, no spacing, no margin.
TEST(PreviewSvg, UnspecifiedDrawsAsTheDefaults) {
  PreviewInput zero = BaseInput();
  zero.Selection.SelAngle = "0";
  zero.Selection.SelSpacing = "0,0";
  zero.Selection.SelMargin = "0,0,0,0";
  PreviewInput unspecified = BaseInput();
  unspecified.Selection.SelAngle = text::kUnspecified;
  unspecified.Selection.SelSpacing = text::kUnspecified;
  unspecified.Selection.SelMargin = text::kUnspecified;
  // Only the drawing is compared, since that is where angle, spacing and margin have their effect.
  EXPECT_EQ(ElementWithId(RenderPreviewSvg(zero), "drawing"),
            ElementWithId(RenderPreviewSvg(unspecified), "drawing"));
}

TEST(PreviewSvg, CadTypesTakeTheFeedbackSizesAndTypeZeroItsOwn) {
  PreviewInput input = BaseInput();
  CharTypeSizeTable cad{};
  // The type number in brackets is the index into this table, so \"[3]\" reads this entry; its
  // second value, 9, is the height expected as the font size below.
  cad[3] = {6, 9, 1, 8};
  input.CadSizes = cad;
  const std::string own = ElementWithId(RenderPreviewSvg(input), "glyphs");
  // The table is already set here, yet type [0] keeps the H=4 of its own string.
  EXPECT_NE(own.find("font-size=\"4\""), std::string::npos) << own;
  // H=2 differs from the table's 9 on purpose: a font size of 9 can then come only from the table.
  input.Selection.SelCharType = Sjis("[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",-,-");
  const std::string fromCad = ElementWithId(RenderPreviewSvg(input), "glyphs");
  EXPECT_NE(fromCad.find("font-size=\"9\""), std::string::npos) << fromCad;
}

// Hand-edited values: control bytes, a lone lead byte, huge numbers, an empty text.
TEST(PreviewSvg, OddValuesStillGiveWellFormedSvg) {
  // Explicit lengths keep bytes a plain literal would lose, such as the NUL ending the EditorPath
  // case. 1e400 is beyond the range of a double, while 1e308 still fits but overflows once
  // multiplied by 2, so both reading and later arithmetic are tried.
  const std::function<void(PreviewInput&)> odd[] = {
      [](PreviewInput& in) { in.Selection.SelText = std::string("a\x01\x1f\x7f", 4) + "\x82"; },
      [](PreviewInput& in) { in.Selection.SelText.clear(); },
      [](PreviewInput& in) { in.Selection.SelCharType = "[0],W=1e400,H=1e308,D=-5,(x),\"<&>\""; },
      [](PreviewInput& in) { in.Selection.SelAngle = "1e400"; },
      [](PreviewInput& in) { in.Selection.SelMargin = "1e300,-1e300,abc"; },
      [](PreviewInput& in) { in.ImageWidth = -1; },
      [](PreviewInput& in) { in.EditorPath = std::string("\x81\x40\r\n\0", 5); },
  };
  for (size_t i = 0; i < std::size(odd); ++i) {
    PreviewInput input = BaseInput();
    odd[i](input);
    const std::string svg = RenderPreviewSvg(input);
    EXPECT_EQ(test::XmlProblem(svg), "") << "case " << i;
    // Non-finite doubles print as \"inf\" or \"nan\", which are no SVG numbers. The search covers
    // the whole text, so no input string here may contain those letters in lower case.
    EXPECT_EQ(svg.find("inf"), std::string::npos) << "case " << i;
    EXPECT_EQ(svg.find("nan"), std::string::npos) << "case " << i;
  }
}

// Degrees, minutes and seconds add up as 10 + 20/60 + 30/3600, about 10.3417. The minus sign
// covers the whole angle: -10@@30 is -(10 + 0.5) = -10.5, not -9.5. Text that is no number, a
// value too large for a double and full-width digits all give 0.
TEST(PreviewSvg, AngleFormsOfTheHelpText) {
  const struct {
    std::string text;
    double degrees;
  } cases[] = {
      {"30", 30},
      {"-45.5", -45.5},
      {"10@@20@30", 10 + 20 / 60.0 + 30 / 3600.0},
      {"10**20*30", 10 + 20 / 60.0 + 30 / 3600.0},
      {"-10@@30", -10.5},
      {"10@@", 10},
      {std::string(text::kUnspecified), 0},
      {"abc", 0},
      {"1e400", 0},
      {Sjis("３０"), 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(AngleDegrees(c.text), c.degrees, 1e-12) << c.text;
}

}  // namespace
}  // namespace k208::cadsim
