/*
 * Turns reflected Values into numbers for conversion and into readable text, with one visitor
 * overload for each alternative of the variant.
 */
#include "engine/core/reflect.h"

#include <cstdio>

namespace sevens {

namespace reflect {

// A bool is not a number here, and integers beyond 2^53 may be rounded.
std::optional<double> AsNumber(const Value& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v)) return *d;
  return std::nullopt;
}

}  // namespace reflect

std::string FormatValue(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.6g", d);
      return buf;
    }
    // The quotes tell the text "none" from an empty value.
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const Vec3& p) const {
      char buf[128];
      std::snprintf(buf, sizeof buf, "(%.4g, %.4g, %.4g)", p.x, p.y, p.z);
      return buf;
    }
    std::string operator()(const ObjectRef& r) const {
      // The handle is resolved here, so a destroyed object prints as none.
      return r.object ? r.object->name() : std::string("none");
    }
  };
  return std::visit(Visitor{}, v);
}

}  // namespace sevens
