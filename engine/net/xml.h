// XML documents (ad configuration, news feeds) over pugixml. Nodes are pugixml's own, so reading
// text and attributes is pugixml's API:
//   pugi::xml_node ad = XmlChild(document.Root("GameData"), "MenuAd");
//   ad.attribute("mimg").value(), ad.attribute("OnOff").as_int(), ad.text().as_string()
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

  // The root element when it is called `name`; a null node (which reads as empty text and
  // absent attributes) when the root has another name or nothing was parsed.
  pugi::xml_node Root(std::string_view name) const;
  // The root element's name; empty when nothing was parsed.
  std::string_view RootName() const;

  // The first element called `name` in document order, at any depth; a null node when there is
  // none. For feeds that may nest an element anywhere; a format that says where an element
  // stands is read with Root() and XmlChild().
  pugi::xml_node Find(std::string_view name) const;

 private:
  bool Fail(const std::string& why);

  pugi::xml_document document_;
  std::string error_;
};

// The first element called `name` among the direct children of `parent`; a null node when there
// is none or `parent` is null. Grandchildren of that name are not looked at.
pugi::xml_node XmlChild(pugi::xml_node parent, std::string_view name);

}  // namespace sevens
