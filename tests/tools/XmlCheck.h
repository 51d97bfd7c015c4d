#pragma once
// A small well-formedness check for the SVG the preview writes: valid UTF-8, one root
// element, tags that nest and close, quoted attributes, no bare "<" or "&", no control
// characters. Enough to catch broken escaping or an unclosed element.
#include <string>
#include <string_view>

namespace k208::test {

// "" when well formed, else what is wrong and where.
std::string XmlProblem(std::string_view xml);

// The text of the element whose start tag carries id="<id>", start and end tags
// included; "" when there is none. Elements of the same name nest correctly.
std::string ElementWithId(std::string_view xml, std::string_view id);

// The value of attribute `name` in the first start tag of element `tag`.
std::string AttributeOf(std::string_view xml, std::string_view tag, std::string_view name);

}  // namespace k208::test
