#pragma once
// Custom properties of a map, layer, object group, object or tile, kept in file order.
// Every value is kept as the text the file holds; the typed getters convert it and give
// the default when the property is missing or does not read as that type.
#include <string>
#include <vector>

namespace engine {

enum class PropertyType { String, Int, Float, Bool, Color, File, Object, Class };

struct Property {
    std::string name;
    PropertyType type = PropertyType::String;
    std::string value;
};

class Properties {
public:
    // Replaces a property of the same name, otherwise appends.
    void set(Property p);
    const Property* find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }

    std::string getString(const std::string& name, const std::string& fallback = "") const;
    int getInt(const std::string& name, int fallback = 0) const;
    float getFloat(const std::string& name, float fallback = 0.0f) const;
    bool getBool(const std::string& name, bool fallback = false) const;

    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    const std::vector<Property>& items() const { return m_items; }

private:
    std::vector<Property> m_items;
};

// "string", "int", ... as Tiled writes them; unknown names read as String.
PropertyType propertyTypeFromName(const std::string& name);

}  // namespace engine
