// Property lookup and the conversions of their text values.
#include "engine/tilemap/TmxProperties.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Skips blanks at both ends and one leading "+", which from_chars would refuse, then requires the
// rest to be used up. `out` counts only on true: "3.0" read as int may already have stored 3 when
// the "." makes it fail.
template <class T>
bool parseWhole(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    if (first < last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && first != last;
}

}  // namespace

void Properties::set(Property p) {
    for (auto& item : m_items) {
        if (item.name == p.name) {
            item = std::move(p);
            return;
        }
    }
    m_items.push_back(std::move(p));
}

// The pointer goes into m_items, so a later set() can invalidate it.
const Property* Properties::find(const std::string& name) const {
    for (const auto& item : m_items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

// A property that exists with an empty value gives "", not the fallback.
std::string Properties::getString(const std::string& name, const std::string& fallback) const {
    const Property* p = find(name);
    return p ? p->value : fallback;
}

int Properties::getInt(const std::string& name, int fallback) const {
    const Property* p = find(name);
    if (!p) return fallback;
    int i = 0;
    if (parseWhole(p->value, i)) return i;
    // Tiled may store a whole number written by a float field ("3.0").
    double d = 0;
    // The range is tested first because casting a double that doesn't fit an int is undefined.
    // "3.0" gives 3, "3.7" is cut to 3, "1e3" gives 1000, and "99999999999" gives the fallback.
    if (parseWhole(p->value, d) && std::isfinite(d) && d >= -2147483648.0 && d <= 2147483647.0)
        return static_cast<int>(d);
    return fallback;
}

float Properties::getFloat(const std::string& name, float fallback) const {
    const Property* p = find(name);
    if (!p) return fallback;
    float f = 0;
    return parseWhole(p->value, f) ? f : fallback;
}

// Matches the exact text, so "True" or " true" gives the fallback.
bool Properties::getBool(const std::string& name, bool fallback) const {
    const Property* p = find(name);
    if (!p) return fallback;
    if (p->value == "true" || p->value == "1") return true;
    if (p->value == "false" || p->value == "0") return false;
    return fallback;
}

// A missing type attribute arrives as "" and ends as String.
PropertyType propertyTypeFromName(const std::string& name) {
    if (name == "int") return PropertyType::Int;
    if (name == "float") return PropertyType::Float;
    if (name == "bool") return PropertyType::Bool;
    if (name == "color") return PropertyType::Color;
    if (name == "file") return PropertyType::File;
    if (name == "object") return PropertyType::Object;
    if (name == "class") return PropertyType::Class;
    return PropertyType::String;
}

}  // namespace engine
