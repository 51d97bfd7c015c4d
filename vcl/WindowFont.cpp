// The one font of both windows, chosen once per DPI.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "vcl/Control.h"

namespace k208::vcl {
namespace {

constexpr int kDesignFontHeight = 13;  // pixels at 96 DPI: the layouts' cell is 13 × 13

HFONT FontOf(int height, int width) {
  return CreateFontW(-height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     FIXED_PITCH | FF_MODERN, L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF");
}

// Rows of ink a text leaves when drawn at the top of a white picture, as the controls draw
// it: the first and the one after the last; {0, 0} for none.
class InkGauge {
 public:
  InkGauge() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                               nullptr, 0);
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~InkGauge() {
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  InkGauge(const InkGauge&) = delete;
  InkGauge& operator=(const InkGauge&) = delete;

  bool Usable() const { return old_ != nullptr && bits_ != nullptr; }

  std::pair<int, int> Rows(HFONT font, std::wstring_view text) {
    RECT all{0, 0, kSize, kSize};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldFont = SelectObject(dc_, font);
    SetTextColor(dc_, RGB(0, 0, 0));
    SetBkColor(dc_, RGB(255, 255, 255));
    TextOutW(dc_, 0, 0, text.data(), static_cast<int>(text.size()));
    SelectObject(dc_, oldFont);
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
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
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

// The layouts give a full-width character a cell of 13 × 13 pixels at 96 DPI, scaled to
// dpi. The font is the largest whose full-width character keeps within the cell's width
// and whose glyphs (the low underscore, a descender, a full-width character) all leave
// their ink inside the cell's height, so every text shows whole in its scaled control.
// ＭＳ ゴシック itself is 13 at 96 DPI and the scaled height rounded down elsewhere.
// A stand-in may draw wider (Wine's IPAGothic: 14 pixels a character at 13): it is then
// made narrower at the same height rather than lower. At some heights that stand-in
// draws no underscore at all ("Jw_cad" would read "Jw cad"): those heights are passed by.
HFONT ChooseFont(int dpi) {
  const int cellHeight = ScaledToDpi(kDesignFontHeight, dpi);
  const auto fitsWidth = [dpi](const Measure& m) {
    return m.FullWidth.cx * kDesignDpi <= kDesignFontHeight * dpi;
  };
  HDC screen = GetDC(nullptr);
  InkGauge gauge;
  HFONT fallback = nullptr;  // the first that fits the cell, should no height draw whole
  HFONT chosen = nullptr;
  const int largest = std::max(kDesignFontHeight * dpi / kDesignDpi, 1);
  for (int height = largest; height > 0 && !chosen; --height) {
    HFONT font = FontOf(height, 0);
    Measure m;
    if (!MeasureFont(screen, font, m)) {
      chosen = font;  // nothing to measure with: as made
      break;
    }
    // Narrower at this height, by the average character width, until the full-width
    // character fits.
    for (int width = m.Metrics.tmAveCharWidth - 1; !fitsWidth(m) && width > 0; --width) {
      DeleteObject(font);
      font = FontOf(height, width);
      if (!MeasureFont(screen, font, m)) break;
    }
    if (!fitsWidth(m)) {
      DeleteObject(font);
      continue;
    }
    const auto underscore = gauge.Usable() ? gauge.Rows(font, L"_") : std::pair{0, 1};
    const auto glyphs = gauge.Usable() ? gauge.Rows(font, L"_g\x5B57(") : std::pair{0, 1};
    const bool whole = underscore.second > underscore.first && glyphs.second <= cellHeight;
    if (whole) {
      chosen = font;
    } else if (!fallback && m.Metrics.tmHeight <= cellHeight) {
      fallback = font;
    } else {
      DeleteObject(font);
    }
  }
  ReleaseDC(nullptr, screen);
  if (!chosen) return fallback ? fallback : FontOf(largest, 0);
  if (fallback) DeleteObject(fallback);
  return chosen;
}

}  // namespace

HFONT WindowFont(int dpi) {
  // Rarely more than two DPIs in a run: the screen's and one other monitor's.
  static std::vector<std::pair<int, HFONT>> fonts;
  for (const auto& [made, font] : fonts)
    if (made == dpi) return font;
  HFONT font = ChooseFont(dpi);
  fonts.emplace_back(dpi, font);
  return font;
}

}  // namespace k208::vcl
