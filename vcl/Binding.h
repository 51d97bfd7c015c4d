#pragma once
// A window's controls bound to its members at compile time. A binding names a layout row,
// the member that the row builds and, if any, the handler of that member's event:
//   K208_BIND(TForm2, Button1, Button1Click)
// spells the name once, so a misspelt member or handler does not compile, and the builder
// (vcl/Builder.h) checks the bindings against the layout table while it compiles: a row
// without its member, a member without its row or of another kind than its row, a name
// used twice, or a parent that does not stand before its children fails the build with
// a LayoutFault that names the row. Rows of static text nothing refers to need no member.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "resources/Layout.h"
#include "vcl/Button.h"
#include "vcl/CheckBox.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/ListBox.h"
#include "vcl/Memo.h"
#include "vcl/PageControl.h"
#include "vcl/RadioGroup.h"
#include "vcl/Window.h"

namespace k208::vcl {

// Made of a handler before it becomes a control's event; unset, the handler as it is.
using HandlerWrap = std::function<Event(Event)>;

template <typename Form>
struct Binding {
  std::string_view Name;
  layout::Kind Kind;
  Control& (*Member)(Form&);
  void (*Connect)(Form&, const HandlerWrap&) = nullptr;  // the handler onto the event
};

namespace binding {

template <typename>
struct MemberOf;
template <typename F, typename C>
struct MemberOf<C F::*> {
  using Form = F;
  using Control = C;
};

template <typename C>
constexpr layout::Kind KindOf() {
  using layout::Kind;
  if constexpr (std::is_same_v<C, Panel>) return Kind::Panel;
  else if constexpr (std::is_same_v<C, Label>) return Kind::Label;
  else if constexpr (std::is_same_v<C, Button>) return Kind::Button;
  else if constexpr (std::is_same_v<C, CheckBox>) return Kind::CheckBox;
  else if constexpr (std::is_same_v<C, ComboBox>) return Kind::ComboBox;
  else if constexpr (std::is_same_v<C, DropDownList>) return Kind::DropDownList;
  else if constexpr (std::is_same_v<C, Edit>) return Kind::Edit;
  else if constexpr (std::is_same_v<C, Memo>) return Kind::Memo;
  else if constexpr (std::is_same_v<C, ListBox>) return Kind::ListBox;
  else if constexpr (std::is_same_v<C, PageControl>) return Kind::PageControl;
  else if constexpr (std::is_same_v<C, TabSheet>) return Kind::TabSheet;
  else if constexpr (std::is_same_v<C, RadioGroup>) return Kind::RadioGroup;
  else if constexpr (std::is_same_v<C, GroupBox>) return Kind::GroupBox;
  else static_assert(sizeof(C) == 0, "no layout kind builds this control");
}

// The event a bound handler runs on.
inline Event& EventOf(Button& control) { return control.OnClick; }
inline Event& EventOf(CheckBox& control) { return control.OnClick; }
inline Event& EventOf(ComboBox& control) { return control.OnChange; }
inline Event& EventOf(DropDownList& control) { return control.OnSelect; }
inline Event& EventOf(ListBox& control) { return control.OnClick; }

}  // namespace binding

// The row called name builds member; with a handler (a member function taking nothing or
// the sending control), the member's event runs it.
template <auto member, auto handler = nullptr>
constexpr auto Bind(std::string_view name) {
  using Form = typename binding::MemberOf<decltype(member)>::Form;
  using C = typename binding::MemberOf<decltype(member)>::Control;
  Binding<Form> bound{name, binding::KindOf<C>(),
                      [](Form& form) -> Control& { return form.*member; }};
  if constexpr (!std::is_null_pointer_v<decltype(handler)>) {
    bound.Connect = [](Form& form, const HandlerWrap& wrap) {
      C& control = form.*member;
      Event run;
      if constexpr (std::is_invocable_v<decltype(handler), Form&, const Control&>)
        run = [&form, &control] { (form.*handler)(control); };
      else
        run = [&form] { (form.*handler)(); };
      binding::EventOf(control) = wrap ? wrap(std::move(run)) : std::move(run);
    };
  }
  return bound;
}

#define K208_BIND(form, control, ...) \
  ::k208::vcl::Bind<&form::control __VA_OPT__(, &form::__VA_ARGS__)>(#control)

// What is wrong with a layout and its bindings, and the row's name; empty when nothing.
struct LayoutFault {
  char What[48]{};
  char Name[32]{};

  constexpr LayoutFault() = default;
  constexpr LayoutFault(std::string_view what, std::string_view name) {
    std::copy_n(what.begin(), std::min(what.size(), sizeof What - 1), What);
    std::copy_n(name.begin(), std::min(name.size(), sizeof Name - 1), Name);
  }
  constexpr bool None() const { return What[0] == '\0'; }
};

template <typename Form>
constexpr LayoutFault FaultOf(std::span<const layout::ControlSpec> rows,
                              std::span<const Binding<Form>> bindings) {
  using layout::Kind;
  for (size_t i = 0; i < rows.size(); ++i) {
    const layout::ControlSpec& row = rows[i];
    const layout::ControlSpec* parent = nullptr;
    for (size_t j = 0; j < i; ++j) {
      if (rows[j].Name == row.Name) return {"row named twice", row.Name};
      if (rows[j].Name == row.Parent) parent = &rows[j];
    }
    if (!row.Parent.empty() && !parent) return {"parent not a row before it", row.Name};
    const bool onPageControl = parent && parent->Kind == Kind::PageControl;
    if ((row.Kind == Kind::TabSheet) != onPageControl)
      return {"page control holding other than a page", row.Name};
    const Binding<Form>* bound = nullptr;
    for (const Binding<Form>& binding : bindings) {
      if (binding.Name != row.Name) continue;
      if (bound) return {"row bound twice", row.Name};
      bound = &binding;
    }
    if (!bound && row.Kind != Kind::Label) return {"row without its member", row.Name};
    if (bound && bound->Kind != row.Kind) return {"member of another kind than its row", row.Name};
  }
  for (const Binding<Form>& binding : bindings)
    if (std::none_of(rows.begin(), rows.end(),
                     [&](const layout::ControlSpec& row) { return row.Name == binding.Name; }))
      return {"member without its row", binding.Name};
  return {};
}

// Instantiated with a fault, fails the build and shows it in its name.
template <LayoutFault fault>
struct CheckedLayout {
  static_assert(fault.None(), "the layout and the window's members disagree");
  static constexpr bool Ok = true;
};

}  // namespace k208::vcl
