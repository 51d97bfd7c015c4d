/*
 * Describes the whole window as compile-time constants, with no code that runs. The rows of the
 * control table form a tree: each names its parent, an empty name means the form itself, and a
 * parent's row stands before those of its children. Captions, help text and item lists are views
 * and spans over literals and namespace-scope arrays, so a row owns nothing and what it points to
 * lasts as long as the program. Where an item's index is its value, as with the screen and
 * character types, inserting or reordering items changes what a number means: index 10 must stay
 * 文字種10. The open-file strings stand apart from the table, and no row refers to them.
 */
#pragma once
// The settings dialog as data: every control with its parent, position and size in
// pixels within that parent, caption, Tag and items. Within each parent the rows stand in
// tab order. The list pages' ▲, ▼ and 削除 carry their list's number (ListBox1 … ListBox5)
// as Tag.
#include <array>
#include <string_view>

#include "resources/Layout.h"

namespace k208::layout::dialog {

// Light grey panels, RGB(232, 232, 232).
inline constexpr FormSpec kForm{190, 106, 338, 283, false, 0xE8E8E8};

// RadioGroup1, in two columns: the item index is ScreenType.
inline constexpr std::array<std::wstring_view, 2> kScreenTypes = {L"横型", L"縦型"};

// ComboBox1: the item index is the type number.
inline constexpr std::array<std::wstring_view, 11> kCharTypes = {
    L"任意サイズ", L"文字種 1", L"文字種 2", L"文字種 3", L"文字種 4", L"文字種 5",
    L"文字種 6",   L"文字種 7", L"文字種 8", L"文字種 9", L"文字種10"};

// The open-file dialog of 参照.
inline constexpr std::wstring_view kEditorFilterName = L"プログラム(*.exe)";
// In a Windows file dialog the filter's name is only display text, while this pattern decides
// which files are listed. The name repeats the pattern in its parentheses, so a change to one
// needs the same change in the other. Both are views whose size leaves out the literal's closing
// null: this one counts 5 characters. Code that joins name and pattern into a null-separated
// filter list has to add the nulls itself.
inline constexpr std::wstring_view kEditorFilterPattern = L"*.exe";
// Written without a dot, unlike the pattern, because Windows file dialogs take a default extension
// that way and put the dot in themselves: a typed name "edit" becomes "edit.exe". With a dot here
// the name could end up with two.
inline constexpr std::wstring_view kEditorDefaultExt = L"exe";

// Memo1: 33 lines.
inline constexpr std::wstring_view kHelpText =
    L"※各値入力では数式表現は使えません。\r\n"
    L"\u3000\r\n"
    L"文字種\r\n"
    L"\u3000文字種1～10を指定した場合の\r\n"
    L"\u3000入力した幅・高さ・間隔・色Noは\r\n"
    L"\u3000外部変形実行時の設定値となりますので\r\n"
    L"\u3000実際には無効となります。\r\n"
    L"\u3000フォントは印刷可能フォントを全て表示して\r\n"
    L"\u3000いますが、Jw_cad では欧文フォントは\r\n"
    L"\u3000使えませんので御注意下さい。\r\n"
    L"\u3000また、Jw_cadでは縦字を作図する場合、\r\n"
    L"\u3000フォント名に「@」の付いているフォントを\r\n"
    L"\u3000選択する必要はありません。\r\n"
    L"\u3000但し、Jw_cad での縦字の自動回転・自動移動に\r\n"
    L"\u3000対応していない文字を利用する場合にのみ\r\n"
    L"\u3000「@」付のフォントを利用するようにして下さい。\r\n"
    L"\u3000\r\n"
    L"角度\r\n"
    L"\u3000値は［°］入力です。\r\n"
    L"\u3000度分秒で入力する場合は\r\n"
    L"\u3000Jw_cad基本機能と同様、\r\n"
    L"\u3000例：10°20’30”の場合\r\n"
    L"\u3000\u3000\u300010@@20@30\r\n"
    L"\u3000又は\r\n"
    L"\u3000\u3000\u300010**20*30\r\n"
    L"\u3000のような形式で入力して下さい。\r\n"
    L"\r\n"
    L"行間・余白\r\n"
    L"\u3000図寸mmでの入力となります。\r\n"
    L"\u3000\r\n"
    L"※なお、上線・下線・左右線は、\r\n"
    L"\u3000埋込文字・制御文字・特殊文字・英字の縦字・\r\n"
    L"\u3000プロポーショナルフォントには対応していません。";

// Values are matched to ControlSpec by position, so a row with Content must spell out its Tag,
// even as 0, to reach it. ListBox1 sets only ScrollWidth, 360 against a width of 137, and keeps no
// items and one column. The pages' zero rectangles carry no size. PageControl1 and Panel1 fill the
// form exactly: 254 + 29 = 283, its client height. Under each list the buttons overlap by one
// pixel: 0 to 41, 40 to 81 and 80 to 137, ending at the list's right edge, so moving or widening
// one means adjusting its neighbours. Button names do not follow the list numbers: Button28
// belongs to ListBox2.
inline constexpr ControlSpec kControls[] = {
    // the page control and its six pages
    {"PageControl1", Kind::PageControl, "", 0, 0, 338, 254, L""},
    {"TabSheet1", Kind::TabSheet, "PageControl1", 0, 0, 0, 0, L"全般(&0)"},
    {"TabSheet2", Kind::TabSheet, "PageControl1", 0, 0, 0, 0, L"文字種(&1)"},
    {"TabSheet3", Kind::TabSheet, "PageControl1", 0, 0, 0, 0, L"文字(&2)"},
    {"TabSheet4", Kind::TabSheet, "PageControl1", 0, 0, 0, 0, L"角度(&3)"},
    {"TabSheet5", Kind::TabSheet, "PageControl1", 0, 0, 0, 0, L"行間(&4)"},
    {"TabSheet6", Kind::TabSheet, "PageControl1", 0, 0, 0, 0, L"余白(&5)"},
    // 全般: general options and the help text
    {"RadioGroup1", Kind::RadioGroup, "TabSheet1", 8, 8, 137, 37, L"画面タイプ", 0, {kScreenTypes, 2}},
    {"Label1", Kind::Label, "TabSheet1", 152, 16, 72, 14, L"画像横幅："},
    {"Edit12", Kind::Edit, "TabSheet1", 224, 12, 57, 21, L""},
    {"Label2", Kind::Label, "TabSheet1", 282, 16, 44, 14, L"図寸mm"},
    {"Label3", Kind::Label, "TabSheet1", 8, 48, 100, 14, L"外部エディタ："},
    {"Edit13", Kind::Edit, "TabSheet1", 8, 64, 273, 21, L""},
    {"Button23", Kind::Button, "TabSheet1", 280, 64, 41, 21, L"参照"},
    {"Memo1", Kind::Memo, "TabSheet1", 8, 88, 313, 129, kHelpText},
    // 文字種: the list and the character-type editor
    {"Label4", Kind::Label, "TabSheet2", 0, 0, 72, 14, L"データ一覧"},
    // only this list scrolls sideways, for its long entries
    {"ListBox1", Kind::ListBox, "TabSheet2", 0, 16, 137, 185, L"", 0, {.ScrollWidth = 360}},
    {"Button3", Kind::Button, "TabSheet2", 0, 200, 41, 25, L"▲", 1},
    {"Button4", Kind::Button, "TabSheet2", 40, 200, 41, 25, L"▼", 1},
    {"Button5", Kind::Button, "TabSheet2", 80, 200, 57, 25, L"削除", 1},
    {"Label5", Kind::Label, "TabSheet2", 144, 0, 72, 14, L"データ項目"},
    {"Panel2", Kind::Panel, "TabSheet2", 144, 16, 185, 209, L""},
    {"Label6", Kind::Label, "Panel2", 8, 8, 56, 14, L"文字種："},
    {"ComboBox1", Kind::DropDownList, "Panel2", 64, 4, 113, 21, L"", 0, {kCharTypes}},
    {"GroupBox1", Kind::GroupBox, "Panel2", 8, 26, 169, 101, L"任意サイズ時"},
    {"Label7", Kind::Label, "GroupBox1", 6, 20, 42, 14, L"幅："},
    {"Edit9", Kind::Edit, "GroupBox1", 48, 16, 65, 21, L""},
    {"Label8", Kind::Label, "GroupBox1", 120, 20, 44, 14, L"図寸mm"},
    {"Label9", Kind::Label, "GroupBox1", 6, 40, 42, 14, L"高さ："},
    {"Edit10", Kind::Edit, "GroupBox1", 48, 36, 65, 21, L""},
    {"Label10", Kind::Label, "GroupBox1", 120, 40, 44, 14, L"図寸mm"},
    {"Label11", Kind::Label, "GroupBox1", 6, 60, 42, 14, L"間隔："},
    {"Edit11", Kind::Edit, "GroupBox1", 48, 56, 65, 21, L""},
    {"Label12", Kind::Label, "GroupBox1", 120, 60, 44, 14, L"図寸mm"},
    {"Label13", Kind::Label, "GroupBox1", 6, 80, 42, 14, L"色No："},
    {"ComboBox2", Kind::DropDownList, "GroupBox1", 48, 76, 113, 21, L""},
    {"Label14", Kind::Label, "Panel2", 8, 128, 72, 14, L"フォント："},
    {"ComboBox3", Kind::DropDownList, "Panel2", 8, 144, 169, 21, L""},
    {"CheckBox1", Kind::CheckBox, "Panel2", 8, 166, 81, 17, L"斜体"},
    {"CheckBox2", Kind::CheckBox, "Panel2", 96, 166, 81, 17, L"太字"},
    {"Button6", Kind::Button, "Panel2", 8, 184, 81, 25, L"追加登録"},
    {"Button7", Kind::Button, "Panel2", 96, 184, 81, 25, L"編集登録"},
    // 文字: texts
    {"Label15", Kind::Label, "TabSheet3", 0, 0, 72, 14, L"データ一覧"},
    {"ListBox2", Kind::ListBox, "TabSheet3", 0, 16, 137, 185, L""},
    {"Button28", Kind::Button, "TabSheet3", 0, 200, 41, 25, L"▲", 2},
    {"Button29", Kind::Button, "TabSheet3", 40, 200, 41, 25, L"▼", 2},
    {"Button30", Kind::Button, "TabSheet3", 80, 200, 57, 25, L"削除", 2},
    {"Label16", Kind::Label, "TabSheet3", 144, 0, 72, 14, L"データ項目"},
    {"Panel3", Kind::Panel, "TabSheet3", 144, 16, 185, 209, L""},
    {"Label17", Kind::Label, "Panel3", 8, 12, 72, 14, L"文字内容："},
    {"Edit1", Kind::Edit, "Panel3", 8, 32, 169, 21, L""},
    {"Button31", Kind::Button, "Panel3", 8, 184, 81, 25, L"追加登録"},
    {"Button32", Kind::Button, "Panel3", 96, 184, 81, 25, L"編集登録"},
    // 角度: angles
    {"Label18", Kind::Label, "TabSheet4", 0, 0, 72, 14, L"データ一覧"},
    {"ListBox3", Kind::ListBox, "TabSheet4", 0, 16, 137, 185, L""},
    {"Button8", Kind::Button, "TabSheet4", 0, 200, 41, 25, L"▲", 3},
    {"Button9", Kind::Button, "TabSheet4", 40, 200, 41, 25, L"▼", 3},
    {"Button10", Kind::Button, "TabSheet4", 80, 200, 57, 25, L"削除", 3},
    {"Label19", Kind::Label, "TabSheet4", 144, 0, 72, 14, L"データ項目"},
    {"Panel4", Kind::Panel, "TabSheet4", 144, 16, 185, 209, L""},
    {"Label20", Kind::Label, "Panel4", 8, 12, 44, 14, L"角度："},
    {"Edit2", Kind::Edit, "Panel4", 56, 8, 121, 21, L""},
    {"Button11", Kind::Button, "Panel4", 8, 184, 81, 25, L"追加登録"},
    {"Button12", Kind::Button, "Panel4", 96, 184, 81, 25, L"編集登録"},
    // 行間: line and column spacings
    {"Label21", Kind::Label, "TabSheet5", 0, 0, 72, 14, L"データ一覧"},
    {"ListBox4", Kind::ListBox, "TabSheet5", 0, 16, 137, 185, L""},
    {"Button13", Kind::Button, "TabSheet5", 0, 200, 41, 25, L"▲", 4},
    {"Button14", Kind::Button, "TabSheet5", 40, 200, 41, 25, L"▼", 4},
    {"Button15", Kind::Button, "TabSheet5", 80, 200, 57, 25, L"削除", 4},
    {"Label22", Kind::Label, "TabSheet5", 144, 0, 72, 14, L"データ項目"},
    {"Panel5", Kind::Panel, "TabSheet5", 144, 16, 185, 209, L""},
    {"Label23", Kind::Label, "Panel5", 8, 12, 44, 14, L"行間："},
    {"Edit3", Kind::Edit, "Panel5", 56, 8, 121, 21, L""},
    {"Label24", Kind::Label, "Panel5", 128, 32, 44, 14, L"図寸mm"},
    {"Label25", Kind::Label, "Panel5", 8, 60, 44, 14, L"列間："},
    {"Edit4", Kind::Edit, "Panel5", 56, 56, 121, 21, L""},
    {"Label26", Kind::Label, "Panel5", 128, 80, 44, 14, L"図寸mm"},
    {"Button16", Kind::Button, "Panel5", 8, 184, 81, 25, L"追加登録"},
    {"Button17", Kind::Button, "Panel5", 96, 184, 81, 25, L"編集登録"},
    // 余白: margins
    {"Label27", Kind::Label, "TabSheet6", 0, 0, 72, 14, L"データ一覧"},
    {"ListBox5", Kind::ListBox, "TabSheet6", 0, 16, 137, 185, L""},
    {"Button18", Kind::Button, "TabSheet6", 0, 200, 41, 25, L"▲", 5},
    {"Button19", Kind::Button, "TabSheet6", 40, 200, 41, 25, L"▼", 5},
    {"Button20", Kind::Button, "TabSheet6", 80, 200, 57, 25, L"削除", 5},
    {"Label28", Kind::Label, "TabSheet6", 144, 0, 72, 14, L"データ項目"},
    {"Panel6", Kind::Panel, "TabSheet6", 144, 16, 185, 209, L""},
    {"Label29", Kind::Label, "Panel6", 8, 12, 30, 14, L"上："},
    {"Edit5", Kind::Edit, "Panel6", 40, 8, 89, 21, L""},
    {"Label30", Kind::Label, "Panel6", 136, 12, 44, 14, L"図寸mm"},
    {"Label31", Kind::Label, "Panel6", 8, 36, 30, 14, L"下："},
    {"Edit6", Kind::Edit, "Panel6", 40, 32, 89, 21, L""},
    {"Label32", Kind::Label, "Panel6", 136, 36, 44, 14, L"図寸mm"},
    {"Label33", Kind::Label, "Panel6", 8, 60, 30, 14, L"左："},
    {"Edit7", Kind::Edit, "Panel6", 40, 56, 89, 21, L""},
    {"Label34", Kind::Label, "Panel6", 136, 60, 44, 14, L"図寸mm"},
    {"Label35", Kind::Label, "Panel6", 8, 84, 30, 14, L"右："},
    {"Edit8", Kind::Edit, "Panel6", 40, 80, 89, 21, L""},
    {"Label36", Kind::Label, "Panel6", 136, 84, 44, 14, L"図寸mm"},
    {"Button21", Kind::Button, "Panel6", 8, 184, 81, 25, L"追加登録"},
    {"Button22", Kind::Button, "Panel6", 96, 184, 81, 25, L"編集登録"},
    // the bottom strip
    {"Panel1", Kind::Panel, "", 0, 254, 338, 29, L""},
    {"Button1", Kind::Button, "Panel1", 8, 2, 89, 25, L"ＯＫ(&Y)"},
    {"Button2", Kind::Button, "Panel1", 112, 2, 121, 25, L"キャンセル(&N)"},
};

}  // namespace k208::layout::dialog
