/*
 * Builds a window's controls from a table of layout rows and lays them out again when the DPI
 * changes. BuildWindow creates the form, reads its DPI and makes one control per row, in table
 * order, so a parent must stand before its children. The list of built controls serves parent
 * lookup, later relayout and the undoing of a build that fails. It points at the rows and controls
 * without owning them, so the table must last as long as the builder is used; label objects made
 * for rows without a member are owned here.
 */
#include "vcl/Builder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/Cp932.h"

namespace k208::vcl {

Control* Builder::Find(std::string_view name) const {
  // Sees just the rows built so far, so a parent placed later in the table is not found.
  for (const Built& built : built_)
    if (built.Row->Name == name) return built.Made;
  return nullptr;
}

void Builder::BuildWindow(Form& form, const layout::FormSpec& spec,
                          std::span<const layout::ControlSpec> rows,
                          std::span<Control* const> members, std::string_view caption,
                          HWND owner) {
  spec_ = spec;
  built_.clear();
  labels_.clear();
  try {
    // Takes unscaled design sizes, since the DPI is known only once the window exists; the client
    // size is then set again, scaled.
    form.CreateForm(Wide(caption), spec.Left, spec.Top, spec.ClientWidth, spec.ClientHeight,
                    {.StayOnTop = spec.StayOnTop}, owner);
    dpi_ = form.Dpi();
    form.SetClientSize(Scaled(spec.ClientWidth), Scaled(spec.ClientHeight));
    // The callback holds this builder and the form by address, so the builder must still exist
    // whenever the form calls it.
    form.RelayoutAtDpi = [this, &form](int dpi) { Relayout(form, dpi); };
    // members runs parallel to rows and needs an entry for each. A null entry is meant for a label
    // that nothing refers to.
    for (size_t i = 0; i < rows.size(); ++i) BuildRow(form, rows[i], members[i]);
  } catch (...) {
    // Children before their parents, so each control lets go of a window still there.
    for (auto built = built_.rbegin(); built != built_.rend(); ++built)
      built->Made->DestroyHandle();
    form.DestroyHandle();
    // Cleared after the windows are gone, because labels_ owns some of the controls that built_
    // points to.
    built_.clear();
    labels_.clear();
    throw;
  }
}

int Builder::Scaled(int designPixels) const { return ScaledToDpi(designPixels, dpi_); }

Bounds Builder::Place(const layout::ControlSpec& row) const {
  return {Scaled(row.Left), Scaled(row.Top), Scaled(row.Width), Scaled(row.Height)};
}

void Builder::Relayout(Form& form, int dpi) {
  // Set first: Scaled and Place read dpi_ for every size below.
  dpi_ = dpi;
  form.SetClientSize(Scaled(spec_.ClientWidth), Scaled(spec_.ClientHeight));
  for (const Built& built : built_) {
    const layout::ControlSpec& row = *built.Row;
    // A page control lays out its pages itself, over its display area.
    if (row.Kind == layout::Kind::TabSheet) continue;
    built.Made->ApplyDpi(Place(row), dpi);
    // The scroll width is a design size too, and the bounds passed to ApplyDpi do not include it.
    if (row.Kind == layout::Kind::ListBox)
      static_cast<ListBox&>(*built.Made).SetHorizontalExtent(Scaled(row.Content.ScrollWidth));
  }
}

void Builder::BuildRow(Form& form, const layout::ControlSpec& row, Control* member) {
  using layout::Kind;
  Control* parentControl = row.Parent.empty() ? &form : Find(row.Parent);
  if (!parentControl) throw std::logic_error("layout: no parent for " + std::string(row.Name));
  const HWND parent = parentControl->Handle();
  // A null member yields a Label whatever the row's kind, and the casts below rely on the kind, so
  // only Label rows may come without one.
  Control& control = member ? *member : *labels_.emplace_back(std::make_unique<Label>());
  control.Name = std::string(row.Name);
  control.Tag = row.Tag;
  // Counted before it is made: a control made only in part is undone too.
  built_.push_back({&row, &control});
  const Bounds bounds = Place(row);
  const std::span<const std::wstring_view> items = row.Content.Items;
  // The bindings' kinds are checked against the rows' when the window compiles.
  switch (row.Kind) {
    case Kind::Panel:
      static_cast<Panel&>(control).Create(parent, bounds, spec_.PanelColor);
      return;
    case Kind::Label:
      static_cast<Label&>(control).Create(parent, bounds, row.Caption);
      return;
    case Kind::Button:
      static_cast<Button&>(control).Create(parent, bounds, row.Caption);
      return;
    case Kind::CheckBox:
      static_cast<CheckBox&>(control).Create(parent, bounds, row.Caption);
      return;
    case Kind::ComboBox:
      static_cast<ComboBox&>(control).Create(parent, bounds);
      return;
    case Kind::DropDownList: {
      auto& list = static_cast<DropDownList&>(control);
      list.Create(parent, bounds);
      if (items.empty()) return;
      for (std::wstring_view item : items) list.AddItem(Narrow(item));
      // The first item is selected at the start; an empty list has returned above, so index 0
      // exists.
      list.SetItemIndex(0);
      // A list of fixed items drops them all: none is out of sight behind a scroll bar.
      list.SetDroppedItems(std::max(static_cast<int>(items.size()), ComboBoxBase::kDroppedItems));
      return;
    }
    case Kind::Edit:
      static_cast<Edit&>(control).Create(parent, bounds);
      return;
    case Kind::Memo:
      static_cast<Memo&>(control).Create(parent, bounds, row.Caption);
      return;
    case Kind::ListBox:
      static_cast<ListBox&>(control).Create(parent, bounds, Scaled(row.Content.ScrollWidth));
      return;
    case Kind::PageControl:
      static_cast<PageControl&>(control).Create(parent, bounds);
      return;
    case Kind::TabSheet:
      // A page is made through its page control, without the bounds computed above. The cast
      // relies on the layout check that a TabSheet row has a PageControl row as parent.
      static_cast<PageControl&>(*parentControl)
          .AddPage(static_cast<TabSheet&>(control), row.Caption);
      return;
    case Kind::RadioGroup: {
      auto& group = static_cast<RadioGroup&>(control);
      group.Create(parent, bounds, row.Caption, {items.begin(), items.end()},
                   row.Content.Columns);
      group.SetItemIndex(0);
      return;
    }
    case Kind::GroupBox:
      static_cast<GroupBox&>(control).Create(parent, bounds, row.Caption);
      return;
  }
  // Reached only by a kind value outside the cases above, since each of them returns.
  throw std::logic_error("layout: no kind for " + std::string(row.Name));
}

}  // namespace k208::vcl
