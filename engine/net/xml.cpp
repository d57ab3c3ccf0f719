#include "engine/net/xml.h"

namespace sevens {

bool XmlDocument::Parse(std::string_view text) {
  const pugi::xml_parse_result result = document_.load_buffer(text.data(), text.size());
  if (result) {
    error_.clear();
    return true;
  }
  document_.reset();
  error_ = std::string("cannot parse XML: ") + result.description() + " at offset " +
           std::to_string(result.offset);
  return false;
}

pugi::xml_node XmlDocument::Find(std::string_view name) const {
  return document_.find_node([name](pugi::xml_node node) {
    return node.type() == pugi::node_element && name == node.name();
  });
}

}  // namespace sevens
