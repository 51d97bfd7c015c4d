/*
 * Checks markup with one forward scan and picks elements and attribute values out of it by plain
 * string search; no tree is built. XmlProblem runs the UTF-8 check over the whole input first,
 * then goes from tag to tag with a stack of open names, passes text and attribute values to
 * CheckText, and returns at the first problem. The two lookups share only NameChar with it. They
 * take double-quoted attributes and closed tags for granted, so check the markup with XmlProblem
 * before relying on what they find.
 */
#include "tests/tools/XmlCheck.h"

#include <vector>

namespace k208::test {
namespace {

// The lead byte gives the length: 110xxxxx shifted by 5 is 6, 1110xxxx by 4 is 14, 11110xxx by 3
// is 30. A stray continuation byte matches none and gets 0. On failure `bad` is the offset of the
// sequence's first byte, even when a later byte is wrong.
bool ValidUtf8(std::string_view s, size_t& bad) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      bad = i;
      return false;
    }
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        bad = i;
        return false;
      }
    }
    i += n;
  }
  return true;
}

bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_' || c == ':' || c == '.';
}

// An "&" at pos starts a known entity or a character reference.
bool EntityAt(std::string_view s, size_t pos) {
  // substr shortens at the end of the input, so an entity cut off there compares unequal instead
  // of reading past it.
  for (std::string_view e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
    if (s.substr(pos, e.size()) == e) return true;
  if (s.substr(pos, 2) != "&#") return false;
  const size_t end = s.find(';', pos);
  // Needs something between "&#" and ";": "&#65;" passes, "&#;" does not.
  return end != std::string_view::npos && end > pos + 2;
}

// Character data or an attribute value: no "<", "&" only as an entity, no control bytes.
std::string CheckText(std::string_view s, size_t from, size_t to, bool attribute) {
  // Works on offsets into the whole document, not on a cut-out piece, so the reported positions
  // count from its start.
  for (size_t i = from; i < to; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '<') return "bare '<' at " + std::to_string(i);
    if (c == '&' && !EntityAt(s, i)) return "bare '&' at " + std::to_string(i);
    if (c < 0x20 && !(c == '\n' || c == '\r' || c == '\t'))
      return "control character at " + std::to_string(i);
    // Tab, newline and carriage return got past the check above. A parser would turn them into
    // spaces inside an attribute value, so they are refused there.
    if (attribute && c < 0x20) return "line break in an attribute at " + std::to_string(i);
  }
  return {};
}

}  // namespace

std::string XmlProblem(std::string_view xml) {
  size_t bad = 0;
  if (!ValidUtf8(xml, bad)) return "invalid UTF-8 at " + std::to_string(bad);
  size_t pos = 0;
  if (xml.starts_with("<?xml")) {
    pos = xml.find("?>");
    if (pos == std::string_view::npos) return "unclosed XML declaration";
    pos += 2;
  }
  // Names of the elements started and not yet ended, innermost last; an end tag must match the
  // last one.
  std::vector<std::string> open;
  // Stays true after the root has closed, which is how a second root is told from the first.
  bool rootSeen = false;
  while (pos < xml.size()) {
    const size_t lt = xml.find('<', pos);
    const size_t textEnd = lt == std::string_view::npos ? xml.size() : lt;
    if (open.empty()) {
      for (size_t i = pos; i < textEnd; ++i)
        if (xml[i] != '\n' && xml[i] != ' ' && xml[i] != '\r' && xml[i] != '\t')
          return "text outside the root at " + std::to_string(i);
    } else if (std::string p = CheckText(xml, pos, textEnd, false); !p.empty()) {
      return p;
    }
    if (lt == std::string_view::npos) break;
    const bool closing = xml.substr(lt, 2) == "</";
    size_t i = lt + (closing ? 2 : 1);
    const size_t nameStart = i;
    while (i < xml.size() && NameChar(xml[i])) ++i;
    const std::string name(xml.substr(nameStart, i - nameStart));
    if (name.empty()) return "tag without a name at " + std::to_string(lt);
    if (closing) {
      while (i < xml.size() && xml[i] == ' ') ++i;
      if (i >= xml.size() || xml[i] != '>') return "bad end tag at " + std::to_string(lt);
      if (open.empty() || open.back() != name) return "end tag </" + name + "> does not match";
      open.pop_back();
      pos = i + 1;
      continue;
    }
    if (open.empty() && rootSeen) return "a second root element <" + name + ">";
    rootSeen = true;
    bool selfClosing = false;
    for (;;) {
      while (i < xml.size() && (xml[i] == ' ' || xml[i] == '\n')) ++i;
      if (i >= xml.size()) return "unclosed tag <" + name + ">";
      if (xml[i] == '>') break;
      if (xml.substr(i, 2) == "/>") {
        selfClosing = true;
        // Steps onto the ">", so that pos = i + 1 below fits both kinds of tag end.
        ++i;
        break;
      }
      const size_t attrStart = i;
      while (i < xml.size() && NameChar(xml[i])) ++i;
      if (i == attrStart || i + 1 >= xml.size() || xml[i] != '=' || xml[i + 1] != '"')
        return "bad attribute in <" + name + "> at " + std::to_string(attrStart);
      const size_t valueEnd = xml.find('"', i + 2);
      if (valueEnd == std::string_view::npos) return "unclosed attribute in <" + name + ">";
      if (std::string p = CheckText(xml, i + 2, valueEnd, true); !p.empty()) return p;
      i = valueEnd + 1;
    }
    if (!selfClosing) open.push_back(name);
    pos = i + 1;
  }
  if (!open.empty()) return "<" + open.back() + "> is not closed";
  if (!rootSeen) return "no root element";
  return {};
}

// From the id it goes back to the "<" and then counts only tags of the same name. In <g
// id="a"><g/><g></g></g> the depth runs 1, 1, 2, 1, 0, and the text up to that last end tag is
// returned.
std::string ElementWithId(std::string_view xml, std::string_view id) {
  const size_t attr = xml.find("id=\"" + std::string(id) + "\"");
  if (attr == std::string_view::npos) return {};
  const size_t start = xml.rfind('<', attr);
  size_t nameEnd = start + 1;
  while (nameEnd < xml.size() && NameChar(xml[nameEnd])) ++nameEnd;
  const std::string name(xml.substr(start + 1, nameEnd - start - 1));
  const size_t tagEnd = xml.find('>', attr);
  if (xml[tagEnd - 1] == '/') return std::string(xml.substr(start, tagEnd + 1 - start));
  int depth = 1;
  for (size_t pos = tagEnd + 1; pos < xml.size();) {
    const size_t lt = xml.find('<', pos);
    if (lt == std::string_view::npos) break;
    const bool closing = xml.substr(lt, 2) == "</";
    const size_t n = lt + (closing ? 2 : 1);
    const size_t gt = xml.find('>', lt);
    // The character after the name must not continue it, or "g" would also count "glyph".
    const bool sameName = xml.substr(n, name.size()) == name && !NameChar(xml[n + name.size()]);
    if (sameName && closing && --depth == 0)
      return std::string(xml.substr(start, gt + 1 - start));
    if (sameName && !closing && xml[gt - 1] != '/') ++depth;
    pos = gt + 1;
  }
  return {};
}

std::string AttributeOf(std::string_view xml, std::string_view tag, std::string_view name) {
  const size_t start = xml.find("<" + std::string(tag) + " ");
  if (start == std::string_view::npos) return {};
  const size_t end = xml.find('>', start);
  // The leading space keeps "width" from matching inside "stroke-width".
  const std::string key = " " + std::string(name) + "=\"";
  const size_t at = xml.substr(start, end - start).find(key);
  if (at == std::string_view::npos) return {};
  const size_t from = start + at + key.size();
  return std::string(xml.substr(from, xml.find('"', from) - from));
}

}  // namespace k208::test
