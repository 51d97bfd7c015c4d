#pragma once
// Builds a window from its layout table (resources/): the form at its design place and
// client size, then each row's control in table order, which is the keyboard order, inside
// its parent row, from the member that its binding names (vcl/Binding.h); a label that
// nothing refers to is the builder's own. The table's positions and sizes become the
// window's here alone (BuildWindow and Place): given at 96 DPI, each is scaled to the DPI
// of the screen the form stands on, as MulDiv rounds, and again whenever the form moves
// to a screen of another DPI (Form::RelayoutAtDpi). The form's design place is a screen
// position and stays as it is. A build that fails leaves no window behind: the form and
// its controls are as they were before, and can be built again.
#include <iterator>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "resources/Layout.h"
#include "vcl/Binding.h"
#include "vcl/Form.h"

namespace k208::vcl {

class Builder {
 public:
  // Builds form with rows and its bindings, the caption in code page 932, owned by owner
  // (nullptr: unowned); then the bound handlers are connected, each made through wrap.
  // The two tables are checked against each other while this compiles.
  template <const auto& rows, const auto& bindings, typename F>
  void Build(F& form, const layout::FormSpec& spec, std::string_view caption,
             HWND owner = nullptr, const HandlerWrap& wrap = {}) {
    static_assert(CheckedLayout<FaultOf<F>(rows, bindings)>::Ok);
    std::vector<Control*> members;
    members.reserve(std::size(rows));
    for (const layout::ControlSpec& row : rows) {
      Control* member = nullptr;
      for (const Binding<F>& binding : bindings)
        if (binding.Name == row.Name) member = &binding.Member(form);
      members.push_back(member);
    }
    BuildWindow(form, spec, rows, members, caption, owner);
    for (const Binding<F>& binding : bindings)
      if (binding.Connect) binding.Connect(form, wrap);
  }

  // The control that the row of that name made, or nullptr.
  Control* Find(std::string_view name) const;

 private:
  struct Built {
    const layout::ControlSpec* Row;
    Control* Made;
  };

  void BuildWindow(Form& form, const layout::FormSpec& spec,
                   std::span<const layout::ControlSpec> rows, std::span<Control* const> members,
                   std::string_view caption, HWND owner);
  void BuildRow(Form& form, const layout::ControlSpec& row, Control* member);
  // Every control of the form laid out anew at dpi.
  void Relayout(Form& form, int dpi);
  // A length of the table at the form's DPI.
  int Scaled(int designPixels) const;
  // Where a row's control stands within its parent, in the window's pixels.
  Bounds Place(const layout::ControlSpec& row) const;

  layout::FormSpec spec_{};
  int dpi_ = kDesignDpi;
  std::vector<Built> built_;
  std::vector<std::unique_ptr<Label>> labels_;
};

}  // namespace k208::vcl
