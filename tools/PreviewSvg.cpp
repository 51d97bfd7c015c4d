/*
 * Turns the stored selection into one SVG string. The text values become finite, limited numbers,
 * and the characters are laid out in an upright frame with y growing downwards. That frame is then
 * moved to the base point and turned by the angle. The transform exists twice, as arithmetic for
 * measuring the bounds and as an attribute on the frame group, and the two must stay in step. The
 * measured extent sets the line widths, marks and caption size, and the view box is drawn around
 * drawing and caption together.
 */
#include "tools/PreviewSvg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "platform/Utf8.h"
#include "settings/CharTypeEntry.h"
#include "settings/Characters.h"
#include "settings/MyFunc.h"
#include "settings/Texts.h"

namespace k208::cadsim {
namespace {

// Sizes beyond this (drawing mm) are cut to it, so every coordinate stays a plain number.
constexpr double kMaxMm = 100'000.0;
// Where an em box of CJK glyphs sits on its baseline.
constexpr double kDescent = 0.12;

// Ordered like gridPoint's index, row by row from the bottom: 5 is row 1, column 2, the middle
// right.
constexpr std::string_view kBasePointNames[9] = {
    "bottom left", "bottom centre", "bottom right", "middle left", "centre",
    "middle right", "top left",     "top centre",   "top right"};

// NaN and the infinities become 0, not the nearer limit; std::clamp alone would let NaN through
// into the coordinates.
double Clamp(double value, double low, double high) {
  return std::isfinite(value) ? std::clamp(value, low, high) : 0.0;
}

double SafeReal(std::string_view text) {
  try {
    return SafeStrToFloat(text);
  } catch (const FloatOverflowError&) {
    // A number too large to hold counts as 0, so one bad value does not stop the whole picture.
    return 0.0;
  }
}

// "無" found at a character boundary, as the dialog looks for it.
bool HoldsNone(std::string_view text) { return ContainsCharacter(text, text::kNone); }

// A lead byte in the last place counts too.
bool HoldsDoubleByte(std::string_view text) {
  // Steps by character and looks at first bytes alone, since a second byte can have the value of a
  // lead byte.
  for (std::string_view c : Characters(text))
    if (IsLeadByte(static_cast<unsigned char>(c[0]))) return true;
  return false;
}

// A coordinate for the SVG: C locale, at most four decimals, no "-0".
std::string Num(double value) {
  // Rounding comes first so that a tiny negative such as -0.00001 turns into -0, which the next
  // line catches and writes as "0".
  value = std::isfinite(value) ? std::round(value * 10000.0) / 10000.0 : 0.0;
  if (value == 0.0) return "0";
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4);
  // When the digits do not fit the buffer the text stays empty, and the search for a point below
  // then keeps back() from being called on it.
  std::string text(buf, ec == std::errc() ? end : buf);
  // Trims what the fixed format pads: 2.5000 becomes 2.5, and 3.0000 loses its zeros and then its
  // point.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// UTF-8 text for an attribute or element. Control characters have no place in XML 1.0.
std::string Xml(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // The cast matters where char is signed: bytes of multi-byte characters would be negative
        // and be taken for control characters. Tabs and line breaks are replaced as well.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

// Converts before escaping, because Xml passes bytes from 0x80 up unchanged and so needs UTF-8
// input.
std::string XmlCp932(std::string_view cp932) { return Xml(ToUtf8(cp932)); }

std::string Hex(int r, int g, int b) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out = "#";
  for (int v : {r, g, b}) {
    // High digit first; just the low eight bits of a channel are used, so callers must pass 0 to
    // 255.
    out += kDigits[(v >> 4) & 15];
    out += kDigits[v & 15];
  }
  return out;
}

// A colour spread over the hues for numbers without a colour of their own.
std::string HueRamp(int64_t n) {
  const double hue = std::fmod(static_cast<double>(n) * 137.508, 360.0) / 60.0;
  const double x = 1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0);
  double rgb[3] = {0, 0, 0};
  const int sector = static_cast<int>(hue) % 6;
  constexpr int kOrder[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
  rgb[kOrder[sector][0]] = 1.0;
  rgb[kOrder[sector][1]] = x;
  rgb[kOrder[sector][2]] = 0.0;
  // Scaling by 0.7 keeps a full channel near 179 rather than 255, so these colours stay dark
  // enough to see on the white background.
  auto channel = [](double v) { return static_cast<int>(std::lround(v * 0.7 * 255.0)); };
  return Hex(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}

// Pen colours 1–9 on white paper, and the SXF standard colours 1–16.
std::string CssColour(int32_t number, bool sxf) {
  static constexpr std::string_view kPens[] = {"#0099cc", "#000000", "#008800", "#c09000",
                                               "#cc00cc", "#0000ff", "#008888", "#ff0000",
                                               "#808080"};
  static constexpr std::string_view kSxf[] = {
      "#000000", "#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff", "#00ffff", "#ffffff",
      "#ff1493", "#a52a2a", "#ffa500", "#90ee90", "#add8e6", "#e6e6fa", "#d3d3d3", "#a9a9a9"};
  // Numbers start at 1 and the tables at 0: pen 8 is kPens[7], "#ff0000".
  if (!sxf && number >= 1 && number <= 9) return std::string(kPens[number - 1]);
  if (sxf && number >= 1 && number <= 16) return std::string(kSxf[number - 1]);
  // The shift by 1000 keeps an SXF number apart from the pen of the same number. Widening to 64
  // bits first means the addition cannot overflow.
  return HueRamp(static_cast<int64_t>(number) + (sxf ? 1000 : 0));
}

// A character type resolved for drawing. Sizes are drawing mm already limited to 0 to kMaxMm, so
// the layout needs no further checks on them.
struct CharStyle {
  int32_t Type = 0;
  double Width = 0, Height = 0, Gap = 0;
  int32_t Colour = 0;
  bool Sxf = false;
  bool FromCad = false;
  std::string Font;  // code page 932
  bool Italic = false, Bold = false;
};

// Unlike margins and spacings, sizes may not be negative: "-3" gives 0.
double Size(std::string_view text) { return Clamp(SafeReal(text), 0.0, kMaxMm); }

CharStyle StyleOf(std::string_view entryText, const std::optional<CharTypeSizeTable>& cad) {
  const CharType entry = ParseCharType(entryText);
  CharStyle style;
  style.Type = entry.Type;
  style.Font = entry.Font;
  style.Italic = entry.Italic;
  style.Bold = entry.Bold;
  // With a CAD table the sizes and the colour come from its row, while font, italic and bold stay
  // those of the entry. Without a table a CAD type falls through to the sizes in its own entry.
  // The type check must come before the row is indexed.
  if (IsCadCharType(style.Type) && cad) {
    const CharTypeSize& row = (*cad)[style.Type];
    style.Width = Clamp(row.Width, 0.0, kMaxMm);
    style.Height = Clamp(row.Height, 0.0, kMaxMm);
    style.Gap = Clamp(row.Spacing, 0.0, kMaxMm);
    // Sxf stays false here, so the CAD's colour is looked up among the pens.
    style.Colour = row.Color;
    style.FromCad = true;
    return style;
  }
  style.Width = Size(entry.Width);
  style.Height = Size(entry.Height);
  style.Gap = Size(entry.Spacing);
  std::string_view colour = entry.Colour;
  // "SXF12" in any letter case becomes Sxf with colour 12. Taking substr from 0 is valid for a
  // text shorter than three characters too.
  if (SameTextIgnoringCase(colour.substr(0, 3), "sxf")) {
    style.Sxf = true;
    colour.remove_prefix(3);
  }
  style.Colour = SafeStrToInt(colour);
  return style;
}

struct Point {
  double X = 0, Y = 0;
};

// With y growing downwards, Y0 is the top edge and Y1 the bottom one. Width and Height are
// negative unless the corners are in order.
struct Box {
  double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  double Width() const { return X1 - X0; }
  double Height() const { return Y1 - Y0; }
  void Include(Point p) {
    X0 = std::min(X0, p.X);
    Y0 = std::min(Y0, p.Y);
    X1 = std::max(X1, p.X);
    Y1 = std::max(Y1, p.Y);
  }
};

// Negative margins can push edges past each other, and a rect needs a width and height that are
// not negative. Edges at 8 and 2 come out as 2 and 8.
Box Ordered(double x0, double y0, double x1, double y1) {
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

std::string RectXml(const Box& b, std::string_view attributes) {
  return "<rect x=\"" + Num(b.X0) + "\" y=\"" + Num(b.Y0) + "\" width=\"" + Num(b.Width()) +
         "\" height=\"" + Num(b.Height()) + "\" " + std::string(attributes) + "/>";
}

std::string LineXml(Point a, Point b, std::string_view attributes) {
  return "<line x1=\"" + Num(a.X) + "\" y1=\"" + Num(a.Y) + "\" x2=\"" + Num(b.X) + "\" y2=\"" +
         Num(b.Y) + "\" " + std::string(attributes) + "/>";
}

// One character of the text: its code page 932 bytes and whether it is full width.
struct Glyph {
  std::string Bytes;
  bool FullWidth = false;
};

std::vector<Glyph> GlyphsOf(std::string_view text) {
  std::vector<Glyph> glyphs;
  // The byte count decides the width: two bytes are full width, so ASCII and half-width katakana,
  // one byte each, are half width.
  for (std::string_view c : Characters(text)) glyphs.push_back({std::string(c), c.size() == 2});
  return glyphs;
}

// Estimates a line's width in ems, without font metrics: 0.6 for ASCII, 1 for other characters.
// Continuation bytes add nothing, so a character of three bytes counts once; "角度 1" gives 3.2.
double Utf8Width(std::string_view utf8) {
  double width = 0;
  for (unsigned char c : utf8) {
    if (c < 0x80) width += 0.6;
    else if ((c & 0xC0) != 0x80) width += 1.0;
  }
  return width;
}

}  // namespace

double AngleDegrees(std::string_view angle) {
  if (HoldsNone(angle)) return 0.0;
  // "@" can be the second byte of a double-byte character; such a text is no DMS form.
  if (!HoldsDoubleByte(angle)) {
    // The doubled mark ends the degrees and the single one ends the minutes. "@@" is tried first,
    // and the first form found decides the result.
    for (const auto& [degreeMark, unitMark] :
         {std::pair<std::string_view, char>{"@@", '@'}, {"**", '*'}}) {
      const size_t at = angle.find(degreeMark);
      if (at == std::string_view::npos) continue;
      const std::string_view degrees = angle.substr(0, at);
      const std::string_view rest = angle.substr(at + degreeMark.size());
      const size_t mark = rest.find(unitMark);
      // Without a unit mark, mark is npos and the whole rest counts as minutes. "10@@20@30" gives
      // 10 + 20/60 + 30/3600, about 10.3417.
      const double minutes = SafeReal(rest.substr(0, mark));
      const double seconds =
          mark == std::string_view::npos ? 0.0 : SafeReal(rest.substr(mark + 1));
      const double d = SafeReal(degrees);
      // The sign is taken from the text because the number loses it at zero: "-0@@30" must give
      // -0.5.
      const bool negative = degrees.find('-') != std::string_view::npos;
      // Magnitudes are added and the sign is put on last, so "-10@@30" is -10.5 and not -9.5.
      const double magnitude = std::fabs(d) + std::fabs(minutes) / 60 + std::fabs(seconds) / 3600;
      return Clamp(negative ? -magnitude : magnitude, -1e9, 1e9);
    }
  }
  return Clamp(SafeReal(angle), -1e9, 1e9);
}

std::vector<double> EntryNumbers(std::string_view entry, size_t count) {
  std::vector<double> numbers(count, 0.0);
  if (HoldsNone(entry)) return numbers;
  std::vector<std::string> fields(count);
  SplitFields(entry, fields);
  // Negative values are kept: a margin may cut into the text body and a spacing may make lines
  // overlap.
  for (size_t i = 0; i < count; ++i) numbers[i] = Clamp(SafeReal(fields[i]), -kMaxMm, kMaxMm);
  return numbers;
}

std::string RenderPreviewSvg(const PreviewInput& input) {
  const CurrentSelection& sel = input.Selection;
  const CharStyle style = StyleOf(sel.SelCharType, input.CadSizes);
  const bool vertical = sel.SelVertical != 0;
  const double angle = AngleDegrees(sel.SelAngle);
  const std::vector<double> spacing = EntryNumbers(sel.SelSpacing, 2);     // line, column
  const std::vector<double> margin = EntryNumbers(sel.SelMargin, 4);       // t, b, l, r
  // A value outside 0 to 8 is drawn as 0, but then no point is highlighted and the caption says
  // so.
  const bool knownBase = sel.SelBasePoint >= 0 && sel.SelBasePoint <= 8;
  const int base = knownBase ? sel.SelBasePoint : 0;
  const double w = style.Width, h = style.Height, gap = style.Gap;

  // The text in its own frame: writing runs along +x (horizontal) or +y (vertical), y
  // grows downwards, the body's bottom left corner at the origin.
  const std::vector<Glyph> glyphs = GlyphsOf(sel.SelText);
  std::vector<Box> cells;
  double along = 0;
  for (const Glyph& g : glyphs) {
    // The gap goes between characters, not after the last one. Three full-width characters with w
    // 4 and gap 1 take 0 to 4, 5 to 9 and 10 to 14, so along ends at 14.
    if (!cells.empty()) along += gap;
    // Half width matters in horizontal writing alone; a vertical column advances by the full
    // height for each character.
    const double advance = vertical ? h : (g.FullWidth ? w : w / 2);
    cells.push_back(vertical ? Box{0, along, w, along + advance}
                             : Box{along, -h, along + advance, 0});
    along += advance;
  }
  // Vertical cells were stacked down from 0, and the total is known just now. Moving them up by it
  // puts the end of the column at y 0: for a length of 14, the first cell starts at -14.
  if (vertical) {
    for (Box& cell : cells) {
      cell.Y0 -= along;
      cell.Y1 -= along;
    }
  }
  // An empty text still gives a body of height h or, when vertical, width w, so the frame and the
  // next line keep a place.
  const Box body = vertical ? Box{0, -along, w, 0} : Box{0, -h, along, 0};
  // The margins are stored top, bottom, left, right, hence index 2 for the left edge and 0 for the
  // top. Positive ones widen the frame.
  const Box frame = Ordered(body.X0 - margin[2], body.Y0 - margin[0], body.X1 + margin[3],
                            body.Y1 + margin[1]);
  // Where the next line (horizontal) or column (vertical, to the left) would stand.
  const Box next = vertical ? Ordered(-spacing[1] - w, body.Y0, -spacing[1], body.Y1)
                            : Ordered(body.X0, spacing[0], body.X1, spacing[0] + h);
  // Rows count upwards from the bottom edge, against the direction of y: index 7 is column 1, row
  // 2, the top centre.
  auto gridPoint = [&](int index) {
    const int column = index % 3, row = index / 3;
    return Point{frame.X0 + frame.Width() * column / 2, frame.Y1 - frame.Height() * row / 2};
  };
  const Point origin = gridPoint(base);

  // Negated because y grows downwards: with 90 degrees a point 10 to the right of the base point
  // lands 10 above it.
  const double radians = -angle * std::numbers::pi / 180.0;
  auto place = [&](Point p) {
    const double x = p.X - origin.X, y = p.Y - origin.Y;
    return Point{x * std::cos(radians) - y * std::sin(radians),
                 x * std::sin(radians) + y * std::cos(radians)};
  };
  // Starts as the single point (0, 0), where place puts the base point, so that point is in view
  // even when negative margins move it away from the text.
  Box bounds;
  for (const Box& b : {frame, body, next}) {
    for (Point p : {Point{b.X0, b.Y0}, Point{b.X1, b.Y0}, Point{b.X0, b.Y1}, Point{b.X1, b.Y1}})
      bounds.Include(place(p));
  }
  // The floor of 1 keeps pad, marks and font size above zero when the text is empty or its sizes
  // are 0.
  const double scale = std::max({bounds.Width(), bounds.Height(), w, h, 1.0});
  const double axisLength = scale * 0.3;
  // Added after scale is fixed, since the axis length is derived from it.
  bounds.Include({axisLength, 0});
  const double pad = scale / 10;
  const double mark = scale / 60;
  const double thin = scale / 400;
  // Underlines and the other text lines grow with the character height but never get thinner than
  // a set share of the picture.
  const double stroke = std::max(h * 0.06, scale / 300);
  const std::string colour = CssColour(style.Colour, style.Sxf);

  // The frame: moved so that the base point is the origin, then turned by the angle.
  std::string drawing = "<g id=\"drawing\">\n";
  // Drawn outside the frame group, so it stays horizontal and shows where angle 0 points.
  drawing += LineXml({0, 0}, {axisLength, 0},
                     "id=\"axis\" stroke=\"#999999\" stroke-width=\"" + Num(thin) +
                         "\" stroke-dasharray=\"" + Num(mark) + "\"") + "\n";
  // SVG applies the right-hand transform first: translate, then rotate. This is the same mapping
  // as place, so a change to one needs the same change to the other, or the drawing leaves the
  // measured bounds.
  drawing += "<g id=\"frame\" transform=\"rotate(" + Num(-angle) + ") translate(" +
             Num(-origin.X) + " " + Num(-origin.Y) + ")\">\n";
  drawing += RectXml(next, "id=\"next-" + std::string(vertical ? "column" : "line") +
                               "\" fill=\"none\" stroke=\"#bbbbbb\" stroke-width=\"" + Num(thin) +
                               "\" stroke-dasharray=\"" + Num(mark * 2) + " " + Num(mark) + "\"") +
             "\n";
  drawing += RectXml(frame, "id=\"margin-box\" fill=\"none\" stroke=\"#666666\" stroke-width=\"" +
                                Num(thin) + "\" stroke-dasharray=\"" + Num(mark) + "\"") + "\n";
  drawing += RectXml(body, "id=\"text-body\" fill=\"#f2f2f2\" stroke=\"none\"") + "\n";
  drawing += "<g id=\"cells\" fill=\"none\" stroke=\"#cccccc\" stroke-width=\"" + Num(thin) + "\">\n";
  for (const Box& cell : cells) drawing += RectXml(cell, "") + "\n";
  drawing += "</g>\n";
  drawing += "<g id=\"glyphs\" fill=\"" + colour + "\" font-family=\"" + XmlCp932(style.Font) +
             "\" font-size=\"" + Num(h) + "\" font-style=\"" +
             (style.Italic ? "italic" : "normal") + "\" font-weight=\"" +
             (style.Bold ? "bold" : "normal") + "\" text-anchor=\"" +
             (vertical ? "middle" : "start") + "\">\n";
  // Font size sets the height, so the width is corrected by a horizontal scale: w 3 and h 4 give
  // 0.75. A height of 0 would otherwise divide by zero.
  const double squeeze = h > 0 ? w / h : 1.0;  // a glyph is as wide as high at font-size h
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Box& c = cells[i];
    // The baseline lies 12% of the height above the cell's bottom edge. In vertical writing x is
    // the middle of the column, matching the "middle" text-anchor above.
    const Point at = vertical ? Point{w / 2, c.Y1 - kDescent * h} : Point{c.X0, -kDescent * h};
    // Each character is its own element at a computed place, so the advances of whatever font the
    // viewer has cannot shift the ones after it.
    drawing += "<text transform=\"translate(" + Num(at.X) + " " + Num(at.Y) + ") scale(" +
               Num(squeeze) + " 1)\">" + XmlCp932(glyphs[i].Bytes) + "</text>\n";
  }
  drawing += "</g>\n";
  const std::string lineStyle = "stroke=\"" + colour + "\" stroke-width=\"" + Num(stroke) + "\"";
  // The lines run along the margin box, not the text body, and sit inside the frame group so that
  // they turn with it.
  if (sel.SelUnderline != 0)
    drawing += LineXml({frame.X0, frame.Y1}, {frame.X1, frame.Y1}, "id=\"underline\" " + lineStyle) + "\n";
  if (sel.SelOverline != 0)
    drawing += LineXml({frame.X0, frame.Y0}, {frame.X1, frame.Y0}, "id=\"overline\" " + lineStyle) + "\n";
  if (sel.SelSideLines != 0) {
    drawing += LineXml({frame.X0, frame.Y0}, {frame.X0, frame.Y1}, "id=\"left-line\" " + lineStyle) + "\n";
    drawing += LineXml({frame.X1, frame.Y0}, {frame.X1, frame.Y1}, "id=\"right-line\" " + lineStyle) + "\n";
  }
  // Drawn after the text and lines so that the marks stay visible on top of them.
  drawing += "<g id=\"base-points\" fill=\"#ffffff\" stroke=\"#cc0000\" stroke-width=\"" + Num(thin) + "\">\n";
  for (int i = 0; i < 9; ++i) {
    const Point p = gridPoint(i);
    const bool chosen = knownBase && i == base;
    drawing += "<circle cx=\"" + Num(p.X) + "\" cy=\"" + Num(p.Y) + "\" r=\"" +
               Num(chosen ? mark * 1.8 : mark) + "\"" +
               (chosen ? " id=\"base-point\" fill=\"#cc0000\" fill-opacity=\"0.6\"" : "") + "/>\n";
  }
  drawing += "</g>\n</g>\n</g>\n";

  // The values as the file holds them, and what the picture made of them.
  const double imageWidth = input.ImageWidth;
  // Zero, negative, non-finite and very large widths are refused here; the caption names the
  // fallback and widthMm applies it.
  const bool usableWidth = std::isfinite(imageWidth) && imageWidth > 0 && imageWidth <= 1e6;
  auto flag = [](int32_t value) { return std::string(value != 0 ? "on" : "off"); };
  std::string resolved = "type " + FormatInteger(style.Type) + ", W " + Num(w) + ", H " +
                         Num(h) + ", D " + Num(gap) + ", colour " + (style.Sxf ? "sxf" : "") +
                         FormatInteger(style.Colour) +
                         (style.FromCad ? " (sizes from k208.ini)" : "") + ", font " +
                         ToUtf8(style.Font) + (style.Italic ? ", italic" : "") +
                         (style.Bold ? ", bold" : "");
  // These lines stay unescaped until they are written out: escaping here would make Utf8Width
  // count entities and would escape the text twice.
  const std::string captionLines[] = {
      "SelCharType: " + ToUtf8(sel.SelCharType) + "  \xE2\x86\x92 " + resolved,
      "SelText: " + ToUtf8(sel.SelText),
      "SelAngle: " + ToUtf8(sel.SelAngle) + "  \xE2\x86\x92 " + Num(angle) + "\xC2\xB0",
      "SelSpacing: " + ToUtf8(sel.SelSpacing) + "  \xE2\x86\x92 line " + Num(spacing[0]) +
          " mm, column " + Num(spacing[1]) + " mm",
      "SelMargin: " + ToUtf8(sel.SelMargin) + "  \xE2\x86\x92 top " + Num(margin[0]) +
          ", bottom " + Num(margin[1]) + ", left " + Num(margin[2]) + ", right " +
          Num(margin[3]) + " mm",
      "SelBasePoint: " + FormatInteger(sel.SelBasePoint) + " (" +
          (knownBase ? std::string(kBasePointNames[base]) : "not one of 0-8; drawn at 0") + ")",
      "SelVertical: " + flag(sel.SelVertical) + ", SelUnderline: " + flag(sel.SelUnderline) +
          ", SelOverline: " + flag(sel.SelOverline) + ", SelSideLines: " +
          flag(sel.SelSideLines),
      "ImageWidth: " + FormatReal(imageWidth) +
          (usableWidth ? " mm (the width of this picture)" : " (no usable width: drawn 1:1)"),
      "EditorPath: " + ToUtf8(input.EditorPath),
  };
  // Tied to scale, so the caption keeps its proportion to the drawing: at scale 280 the font is 10
  // and the line height 14.
  const double fontSize = scale / 28;
  const double lineHeight = fontSize * 1.4;
  double captionWidth = 0;
  for (const std::string& line : captionLines)
    captionWidth = std::max(captionWidth, Utf8Width(line) * fontSize);
  std::string caption = "<g id=\"caption\" font-family=\"sans-serif\" font-size=\"" +
                        Num(fontSize) + "\" fill=\"#333333\">\n";
  double y = bounds.Y1 + pad;
  for (const std::string& line : captionLines) {
    // Advanced before writing, because y is a text's baseline and the first line needs its height
    // below the drawing.
    y += lineHeight;
    caption += "<text x=\"" + Num(bounds.X0) + "\" y=\"" + Num(y) + "\">" + Xml(line) + "</text>\n";
  }
  caption += "</g>\n";

  // Widened when the caption is longer than the drawing. The extra 0.6 of the font size leaves
  // room under the last baseline.
  const Box view{bounds.X0 - pad, bounds.Y0 - pad,
                 bounds.X0 + std::max(bounds.Width(), captionWidth) + pad,
                 y + fontSize * 0.6 + pad};
  // The view box is in drawing mm, so using its own width as the fallback makes one unit one
  // millimetre.
  const double widthMm = usableWidth ? imageWidth : view.Width();
  // Keeps the view's proportions: a view of 200 by 100 at ImageWidth 100 is 50 mm high. The
  // padding keeps the divisor above zero.
  const double heightMm = widthMm * view.Height() / view.Width();

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Num(widthMm) +
         "mm\" height=\"" + Num(heightMm) + "mm\" viewBox=\"" + Num(view.X0) + " " +
         Num(view.Y0) + " " + Num(view.Width()) + " " + Num(view.Height()) + "\">\n";
  svg += "<title>k208 preview: " + XmlCp932(sel.SelText) + "</title>\n";
  // Later elements paint over earlier ones, so the background has to come before drawing and
  // caption.
  svg += RectXml(view, "id=\"background\" fill=\"#ffffff\"") + "\n";
  svg += drawing;
  svg += caption;
  svg += "</svg>\n";
  return svg;
}

}  // namespace k208::cadsim
