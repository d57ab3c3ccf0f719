// XML documents (ad and news feeds) over pugixml. Nodes are pugixml's own, so reading text and
// attributes is pugixml's API: Find("item").attribute("id").as_int(), .text().as_string().
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace sevens {

class XmlDocument {
 public:
  // Replaces the document with the one in `text`. On failure returns false, leaves the document
  // empty and Error() says why and where.
  bool Parse(std::string_view text);
  const std::string& Error() const { return error_; }

  // The first element called `name` in document order, at any depth; a null node (which reads
  // as empty text and absent attributes) when there is none.
  pugi::xml_node Find(std::string_view name) const;

 private:
  bool Fail(const std::string& why);

  pugi::xml_document document_;
  std::string error_;
};

}  // namespace sevens
