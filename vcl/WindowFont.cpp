// The one font of every window, chosen once per DPI.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/GdiOwners.h"
#include "vcl/AppTraits.h"
#include "vcl/Control.h"

namespace k208::vcl {
namespace {

OwnedFont FontOf(int height, int width) {
  const AppTraits& traits = Traits();
  return OwnedFont(CreateFontW(-height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                               traits.FontCharset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, traits.FontPitchAndFamily, traits.FontFace));
}

// Rows of ink a text leaves when drawn at the top of a white picture, as the controls draw
// it: the first and the one after the last; {0, 0} for none.
class InkGauge {
 public:
  InkGauge() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc_.reset(CreateCompatibleDC(nullptr));
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS,
                                   reinterpret_cast<void**>(&bits_), nullptr, 0));
    if (dc_ && bitmap_) old_ = SelectObject(dc_.get(), bitmap_.get());
  }
  ~InkGauge() {
    if (old_) SelectObject(dc_.get(), old_);  // before the bitmap and the DC go
  }
  InkGauge(const InkGauge&) = delete;
  InkGauge& operator=(const InkGauge&) = delete;

  bool Usable() const { return old_ != nullptr && bits_ != nullptr; }

  std::pair<int, int> Rows(HFONT font, std::wstring_view text) {
    RECT all{0, 0, kSize, kSize};
    HDC dc = dc_.get();
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    TextOutW(dc, 0, 0, text.data(), static_cast<int>(text.size()));
    SelectObject(dc, oldFont);
    GdiFlush();
    int first = -1, end = 0;
    for (int y = 0; y < kSize; ++y) {
      const uint32_t* row = bits_ + static_cast<ptrdiff_t>(y) * kSize;
      if (std::any_of(row, row + kSize, [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; })) {
        if (first < 0) first = y;
        end = y + 1;
      }
    }
    return first < 0 ? std::pair{0, 0} : std::pair{first, end};
  }

 private:
  static constexpr int kSize = 128;  // room for a few characters at any height tried
  OwnedDc dc_;
  OwnedBitmap bitmap_;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

struct Measure {
  SIZE FullWidth{};  // of 字
  TEXTMETRICW Metrics{};
};

bool MeasureFont(HDC screen, HFONT font, Measure& out) {
  HGDIOBJ old = SelectObject(screen, font);
  const bool measured = GetTextExtentPoint32W(screen, L"\x5B57", 1, &out.FullWidth) &&
                        GetTextMetricsW(screen, &out.Metrics);
  SelectObject(screen, old);
  return measured;
}

// The layouts give a full-width character a square cell of the design height at 96 DPI,
// scaled to dpi. The font is the largest whose full-width character keeps within the
// cell's width and whose glyphs (the low underscore, a descender, a full-width character)
// all leave their ink inside the cell's height, so every text shows whole in its scaled
// control. A face made for the cell is the design height at 96 DPI and the scaled height
// rounded down elsewhere. A stand-in may draw wider (Wine's IPAGothic for a Japanese
// face: 14 pixels a character at 13): it is then made narrower at the same height rather
// than lower. At some heights that stand-in draws no underscore at all ("Jw_cad" would
// read "Jw cad"): those heights are passed by.
OwnedFont ChooseFont(int dpi) {
  const int designHeight = Traits().FontDesignHeight;
  const int cellHeight = ScaledToDpi(designHeight, dpi);
  const auto fitsWidth = [dpi, designHeight](const Measure& m) {
    return m.FullWidth.cx * kDesignDpi <= designHeight * dpi;
  };
  const ScreenDc screen(GetDC(nullptr));
  InkGauge gauge;
  OwnedFont fallback;  // the first that fits the cell, should no height draw whole
  const int largest = std::max(designHeight * dpi / kDesignDpi, 1);
  for (int height = largest; height > 0; --height) {
    OwnedFont font = FontOf(height, 0);
    Measure m;
    if (!MeasureFont(screen.get(), font.get(), m)) return font;  // nothing to measure with
    // Narrower at this height, by the average character width, until the full-width
    // character fits.
    for (int width = m.Metrics.tmAveCharWidth - 1; !fitsWidth(m) && width > 0; --width) {
      font = FontOf(height, width);
      if (!MeasureFont(screen.get(), font.get(), m)) break;
    }
    if (!fitsWidth(m)) continue;
    const auto underscore = gauge.Usable() ? gauge.Rows(font.get(), L"_") : std::pair{0, 1};
    const auto glyphs = gauge.Usable() ? gauge.Rows(font.get(), L"_g\x5B57(") : std::pair{0, 1};
    if (underscore.second > underscore.first && glyphs.second <= cellHeight) return font;
    if (!fallback && m.Metrics.tmHeight <= cellHeight) fallback = std::move(font);
  }
  return fallback ? std::move(fallback) : FontOf(largest, 0);
}

}  // namespace

HFONT WindowFont(int dpi) {
  // Rarely more than two DPIs in a run: the screen's and one other monitor's.
  static std::vector<std::pair<int, HFONT>> fonts;
  for (const auto& [made, font] : fonts)
    if (made == dpi) return font;
  OwnedFont font = ChooseFont(dpi);
  fonts.emplace_back(dpi, font.get());
  return font.release();  // kept for the rest of the run
}

}  // namespace k208::vcl
