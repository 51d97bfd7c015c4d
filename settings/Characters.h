#pragma once
// Code page 932 texts character by character: a lead byte (IsLeadByte) and the byte after
// it are one character, every other byte is one by itself, and a lead byte at the very
// end stands alone. Every scan of a text walks it so, and so never takes a trail byte for
// a character of its own: the 0x5C of 表 for a backslash, the 0x41 of ア for a letter.
#include <cstddef>
#include <iterator>
#include <string_view>

#include "settings/MyFunc.h"

namespace k208 {

// 1 or 2: the bytes of the character that starts at byte `at` (< text.size()).
inline size_t CharacterLength(std::string_view text, size_t at) {
  return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// The characters of a text, each a view of its bytes within the text:
//   for (std::string_view c : Characters(text)) …
class Characters {
 public:
  explicit Characters(std::string_view text) : text_(text) {}

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(std::string_view text, size_t at) : text_(text), at_(at) {}
    std::string_view operator*() const { return text_.substr(at_, CharacterLength(text_, at_)); }
    Iterator& operator++() {
      at_ += CharacterLength(text_, at_);
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    std::string_view text_;
    size_t at_ = 0;
  };

  Iterator begin() const { return {text_, 0}; }
  Iterator end() const { return {text_, text_.size()}; }

 private:
  std::string_view text_;
};

// Whether one of the text's characters is `character` (one or two bytes).
bool ContainsCharacter(std::string_view text, std::string_view character);

// Equal texts, ASCII letters compared without regard to case; a double-byte character
// equals only itself.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace k208
