#pragma once
// The settings dialog: the general options and the five preset lists, edited on copies
// held in its controls and handed back to the store on ＯＫ only.
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/SettingsDialog.h"
#include "settings/Unit2z.h"
#include "vcl/Builder.h"
#include "vcl/Button.h"
#include "vcl/CheckBox.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/GroupBox.h"
#include "vcl/ListBox.h"
#include "vcl/Memo.h"
#include "vcl/OpenDialog.h"
#include "vcl/PageControl.h"
#include "vcl/RadioGroup.h"

namespace k208 {

class TForm2 : public vcl::Form, public SettingsDialog {
 public:
  // The dialog reads and, on ＯＫ, writes store; it must outlive the dialog.
  explicit TForm2(SettingsStore& store = Store);

  // Builds the window, hidden at its design position, owned by owner (the palette).
  void Create(HWND owner);

  // The palette's side. The window is made at the first opening, owned by the palette
  // and standing where PlaceAt put it: start-up does not pay for a window the user may
  // never open.
  bool Open(vcl::Form& palette, const CurrentSelection& selection) override;
  ScreenPoint Position() const override;
  void PlaceAt(ScreenPoint where) override;
  HWND DialogWindow() const override { return Handle(); }

  // The outcome of the last opening: true only after ＯＫ.
  bool Accepted = false;
  // The palette's current choice, handed in before each opening and shown in the
  // pages' entry fields; the dialog never writes them.
  std::string InitialCharType;
  std::string InitialText;
  std::string InitialAngle;
  std::string InitialSpacing;
  std::string InitialMargin;

  // Where the font names come from (the printer's, PrintableFontFamilies by default)
  // and how an error reaches the user (the error box by default). Tests replace them.
  std::function<std::vector<std::string>()> FontFamilies;
  std::function<void(std::string_view cp932)> ShowError;

  // The control of that name ("ListBox3", "Edit12", …), or nullptr.
  vcl::Control* FindComponent(std::string_view name) const;

  // Opening and closing.
  void FormShow();
  void FormClose();
  void Button1Click();   // ＯＫ
  void Button2Click();   // キャンセル
  void Button23Click();  // 参照

  // ▲, ▼ and 削除 of every list page: sender's Tag names the list box.
  void Button3Click(const vcl::Control& sender);
  void Button4Click(const vcl::Control& sender);
  void Button5Click(const vcl::Control& sender);
  // The user selected an entry: it is shown in the page's fields.
  void ListBox1Click();
  void ListBox2Click();
  void ListBox3Click();
  void ListBox4Click();
  void ListBox5Click();

  // The pages' editors: 追加登録 and 編集登録.
  void Button6Click();  // character types
  void Button7Click();
  void Button31Click();  // texts
  void Button32Click();
  void Button11Click();  // angles
  void Button12Click();
  void Button16Click();  // spacings
  void Button17Click();
  void Button21Click();  // margins
  void Button22Click();

  // Put an entry into a page's fields.
  void ShowCharTypeEntry(std::string_view entry);
  void ShowTextEntry(std::string_view entry);
  void ShowAngleEntry(std::string_view entry);
  void ShowSpacingEntry(std::string_view entry);
  void ShowMarginEntry(std::string_view entry);

  vcl::PageControl PageControl1;
  vcl::TabSheet TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6;
  vcl::Panel Panel1;
  vcl::Button Button1, Button2;

  // 全般
  vcl::RadioGroup RadioGroup1;
  vcl::Edit Edit12, Edit13;
  vcl::Button Button23;
  vcl::Memo Memo1;
  vcl::OpenDialog OpenDialog1;

  // The five list pages: list box, ▲, ▼, 削除, entry panel, 追加登録, 編集登録.
  vcl::ListBox ListBox1, ListBox2, ListBox3, ListBox4, ListBox5;
  vcl::Button Button3, Button4, Button5;
  vcl::Button Button28, Button29, Button30;
  vcl::Button Button8, Button9, Button10;
  vcl::Button Button13, Button14, Button15;
  vcl::Button Button18, Button19, Button20;
  vcl::Panel Panel2, Panel3, Panel4, Panel5, Panel6;
  vcl::Button Button6, Button7, Button31, Button32, Button11, Button12;
  vcl::Button Button16, Button17, Button21, Button22;

  // 文字種
  vcl::DropDownList ComboBox1, ComboBox2, ComboBox3;
  vcl::GroupBox GroupBox1;
  vcl::Edit Edit9, Edit10, Edit11;
  vcl::CheckBox CheckBox1, CheckBox2;

  // 文字, 角度, 行間, 余白
  vcl::Edit Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8;

 private:
  using Composer = std::optional<std::string> (TForm2::*)();

  // Binds a handler so that an error it lets out reaches ShowError.
  vcl::Event Reported(vcl::Event body);
  // The five lists' boxes in the store's order.
  std::array<vcl::ListBox*, kPresetListCount> ListBoxes();

  // The list box that a list button's Tag names, or nullptr.
  vcl::ListBox* ListOfTag(const vcl::Control& sender);
  void ShowSelected(vcl::ListBox& list, void (TForm2::*show)(std::string_view));
  // The working-copy operations shared by the pages.
  void Append(vcl::ListBox& list, Composer compose);
  void Replace(vcl::ListBox& list, Composer compose);

  // Each builds a page's entry from its fields, or moves the focus to the first wrong
  // field and gives nothing.
  std::optional<std::string> ReadCharTypePanel();
  std::optional<std::string> ReadTextPanel();
  std::optional<std::string> ReadAnglePanel();
  std::optional<std::string> ReadSpacingPanel();
  std::optional<std::string> ReadMarginPanel();
  std::optional<std::string> ReadFields(std::initializer_list<vcl::Edit*> fields, bool needDigit);

  SettingsStore& store_;
  vcl::Builder builder_;
  ScreenPoint placed_;  // where the window opens while it has none
};

}  // namespace k208
