#pragma once
// The palette's window and controls, in keyboard order (each label just before the box
// it names). Positions are within the parent panel. The panels stand in one row, as
// ArrangePalette lays them out by default, so that a palette in that layout is made at its
// shown size; ArrangePalette stacks them for the vertical layout.
#include <array>
#include <string_view>

#include "resources/Layout.h"

namespace k208::layout {

// Above every other window; white panels.
inline constexpr FormSpec kPaletteForm{196, 102, 1003, 43, true, 0xFFFFFF};

// ComboBox5's items; the index is SelBasePoint.
inline constexpr std::array<std::wstring_view, 9> kBasePoints = {
    L"左下", L"中下", L"右下", L"左中", L"中中", L"右中", L"左上", L"中上", L"右上",
};

inline constexpr ControlSpec kPaletteLayout[] = {
    {"Panel1", Kind::Panel, "", 0, 0, 417, 43, L""},
    {"Label3", Kind::Label, "Panel1", 0, 3, 52, 13, L"文字種："},
    {"ComboBox1", Kind::ComboBox, "Panel1", 58, 0, 351, 21, L""},
    {"ComboBox2", Kind::ComboBox, "Panel1", 2, 20, 407, 21, L""},

    {"Panel2", Kind::Panel, "", 417, 0, 417, 43, L""},
    {"Label5", Kind::Label, "Panel2", 0, 3, 39, 13, L"角度："},
    {"ComboBox3", Kind::ComboBox, "Panel2", 42, 0, 127, 21, L""},
    {"CheckBox1", Kind::CheckBox, "Panel2", 176, 2, 57, 17, L"縦字"},
    {"Label7", Kind::Label, "Panel2", 232, 3, 39, 13, L"行間："},
    {"ComboBox4", Kind::ComboBox, "Panel2", 272, 0, 137, 21, L""},
    {"Label1", Kind::Label, "Panel2", 0, 24, 39, 13, L"基点："},
    {"ComboBox5", Kind::DropDownList, "Panel2", 42, 20, 63, 21, L"", 0, {kBasePoints}},
    {"Label2", Kind::Label, "Panel2", 109, 24, 39, 13, L"余白："},
    {"ComboBox6", Kind::ComboBox, "Panel2", 150, 20, 119, 21, L""},
    {"CheckBox2", Kind::CheckBox, "Panel2", 272, 23, 48, 17, L"下線"},
    {"CheckBox3", Kind::CheckBox, "Panel2", 320, 23, 48, 17, L"上線"},
    {"CheckBox4", Kind::CheckBox, "Panel2", 368, 23, 48, 17, L"左右"},

    {"Panel3", Kind::Panel, "", 834, 0, 169, 43, L""},
    {"Button1", Kind::Button, "Panel3", 0, 4, 73, 33, L"設定(&S)"},
    {"Button2", Kind::Button, "Panel3", 80, 4, 81, 33, L"閉じる(&X)"},
};

}  // namespace k208::layout
