#include "vcl/TextBytes.h"

#include <algorithm>
#include <utility>

#include "platform/Cp932.h"

namespace k208::vcl {

void GivenText::Give(std::string_view bytes, std::wstring shown) {
  bytes_.assign(bytes);
  shown_ = std::move(shown);
  editedBytes_ = bytes_;
  edited_ = shown_;
}

void GivenText::Follow(std::wstring shown) {
  if (shown == edited_) return;
  editedBytes_ = For(shown);
  edited_ = std::move(shown);
}

namespace {

// Where the character after the first `characters` ones of text starts, one UTF-16 unit
// taken for each; npos when text has fewer.
size_t ByteOffsetOf(std::string_view text, size_t characters) {
  size_t at = 0;
  for (; characters > 0; --characters) {
    if (at >= text.size()) return std::string_view::npos;
    at += Cp932CharacterLength(text, at);
  }
  return at;
}

}  // namespace

std::string GivenText::For(const std::wstring& shown) const {
  if (shown == shown_) return bytes_;
  if (shown == edited_) return editedBytes_;
  const std::wstring_view was = edited_, now = shown;
  const size_t shorter = std::min(was.size(), now.size());
  size_t head = 0;
  while (head < shorter && was[head] == now[head]) ++head;
  size_t tail = 0;
  while (tail < shorter - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
  // Of the bytes, the part shown (a window shows a text up to its first NUL). Unless the
  // bytes of the text before and after the change are found and show exactly that, that
  // side is converted too.
  const std::string_view bytes = std::string_view(editedBytes_).substr(0, editedBytes_.find('\0'));
  size_t headEnd = ByteOffsetOf(bytes, head);
  if (headEnd == std::string_view::npos || Wide(bytes.substr(0, headEnd)) != was.substr(0, head))
    head = 0, headEnd = 0;
  size_t tailStart = ByteOffsetOf(bytes, was.size() - tail);
  if (tailStart == std::string_view::npos || tailStart < headEnd ||
      Wide(bytes.substr(tailStart)) != was.substr(was.size() - tail))
    tail = 0, tailStart = bytes.size();
  std::string text(bytes.substr(0, headEnd));
  text += Narrow(now.substr(head, now.size() - head - tail));
  text += bytes.substr(tailStart);
  return text;
}

std::string_view ItemBytes::At(size_t index) const {
  const Span& span = spans_[index];
  return std::string_view(bytes_).substr(span.At, span.Size);
}

void ItemBytes::Insert(size_t index, std::string_view bytes) {
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(std::min(index, spans_.size())),
                Span{bytes_.size(), bytes.size()});
  bytes_.append(bytes);
}

void ItemBytes::Erase(size_t index) {
  if (index < spans_.size()) spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(index));
}

void ItemBytes::Clear() {
  bytes_.clear();
  spans_.clear();
}

void ItemBytes::Reserve(size_t items, size_t bytes) {
  spans_.reserve(items);
  bytes_.reserve(bytes);
}

}  // namespace k208::vcl
