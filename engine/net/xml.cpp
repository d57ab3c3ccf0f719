#include "engine/net/xml.h"

namespace sevens {

bool XmlDocument::Parse(std::string_view text) {
  const pugi::xml_parse_result result = document_.load_buffer(text.data(), text.size());
  if (!result) {
    return Fail(std::string(result.description()) + " at offset " + std::to_string(result.offset));
  }
  // pugixml reads several top-level elements as one document; XML allows only one.
  for (pugi::xml_node node = document_.document_element().next_sibling(); node;
       node = node.next_sibling()) {
    if (node.type() == pugi::node_element) return Fail("more than one root element");
  }
  error_.clear();
  return true;
}

bool XmlDocument::Fail(const std::string& why) {
  // pugixml keeps whatever it had read before the error; none of it can be trusted.
  document_.reset();
  error_ = "cannot parse XML: " + why;
  return false;
}

pugi::xml_node XmlDocument::Find(std::string_view name) const {
  return document_.find_node([name](pugi::xml_node node) {
    return node.type() == pugi::node_element && name == node.name();
  });
}

pugi::xml_node XmlDocument::Root(std::string_view name) const {
  const pugi::xml_node root = document_.document_element();
  return root && name == root.name() ? root : pugi::xml_node();
}

std::string_view XmlDocument::RootName() const { return document_.document_element().name(); }

pugi::xml_node XmlChild(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && name == child.name()) return child;
  }
  return {};
}

}  // namespace sevens
