#pragma once
// Code page 932 bytes kept beside what a control shows of them. The way from UTF-16 back
// to code page 932 does not give every byte again: an NEC or IBM extension that has a twin
// comes back as the twin, bytes that are no character as "・", a NUL cuts the text. So a
// control hands back the bytes it was given, and converts only what the user changed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace k208::vcl {

// The bytes a control was last given for its text and what it showed for them.
class GivenText {
 public:
  void Give(std::string_view bytes, std::wstring shown);
  // After each change the user made: what is shown now takes the bytes For gives it, so
  // that the next change converts only itself, not the earlier ones' neighbours too.
  void Follow(std::wstring shown);
  // The text for what the control shows now: the bytes given while it shows exactly
  // what it showed for them (also once every change is taken back). Otherwise only what
  // changed since the last change followed is converted; the shown text before and after
  // it keeps its bytes.
  std::string For(const std::wstring& shown) const;

 private:
  std::string bytes_;
  std::wstring shown_;
  // Where the changes followed since Give have brought the text.
  std::string editedBytes_;
  std::wstring edited_;
};

// The bytes of a list's items, one after another in one block: a list of tens of
// thousands of items costs no allocation per item. A deleted item leaves its bytes
// behind until the list is emptied.
class ItemBytes {
 public:
  size_t Count() const { return spans_.size(); }
  // The item's bytes; index must lie within the list.
  std::string_view At(size_t index) const;
  void Insert(size_t index, std::string_view bytes);
  void Append(std::string_view bytes) { Insert(Count(), bytes); }
  void Erase(size_t index);
  void Clear();
  void Reserve(size_t items, size_t bytes);

 private:
  struct Span {
    size_t At = 0;
    size_t Size = 0;
  };
  std::string bytes_;
  std::vector<Span> spans_;  // in list order
};

}  // namespace k208::vcl
