// Reading particle descriptions: plist or JSON dictionaries of the classic keys.
#include "engine/particles/ParticleFile.h"

#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every value as text: numbers, booleans ("true"/"false") and strings alike.
using Dictionary = std::map<std::string, std::string>;

Dictionary fromPlist(const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str())) throw DescriptionError("it is no XML");
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) throw DescriptionError("it has no <plist><dict>");
    Dictionary out;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (!value)
            throw DescriptionError(std::string("key \"") + key.text().get() + "\" has no value");
        std::string kind = value.name();
        if (kind == "true" || kind == "false")
            out[key.text().get()] = kind;
        else if (kind == "real" || kind == "integer" || kind == "string")
            out[key.text().get()] = value.text().get();
    }
    return out;
}

Dictionary fromJson(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text);
    if (!doc.is_object()) throw DescriptionError("it is no JSON object");
    Dictionary out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_string())
            out[it.key()] = it->get<std::string>();
        else if (it->is_boolean())
            out[it.key()] = it->get<bool>() ? "true" : "false";
        else if (it->is_number())
            out[it.key()] = it->dump();
        else
            throw DescriptionError("\"" + it.key() + "\" is not a number, text or true/false");
    }
    return out;
}

float number(const Dictionary& d, const char* key, float fallback = 0) {
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    try {
        std::size_t used = 0;
        float v = std::stof(it->second, &used);
        if (used != it->second.size()) throw std::invalid_argument(key);
        return v;
    } catch (const std::exception&) {
        throw DescriptionError(std::string("\"") + key + "\" is not a number");
    }
}

bool flag(const Dictionary& d, const char* key, bool fallback) {
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    throw DescriptionError(std::string("\"") + key + "\" is not true or false");
}

Color4F color(const Dictionary& d, const std::string& prefix, Color4F fallback) {
    return {number(d, (prefix + "Red").c_str(), fallback.r),
            number(d, (prefix + "Green").c_str(), fallback.g),
            number(d, (prefix + "Blue").c_str(), fallback.b),
            number(d, (prefix + "Alpha").c_str(), fallback.a)};
}

// The GL constants that particle files name blend factors by.
BlendFactor factor(int gl) {
    switch (gl) {
        case 0:
            return BlendFactor::Zero;
        case 1:
            return BlendFactor::One;
        case 0x300:
            return BlendFactor::SrcColor;
        case 0x301:
            return BlendFactor::OneMinusSrcColor;
        case 0x302:
            return BlendFactor::SrcAlpha;
        case 0x303:
            return BlendFactor::OneMinusSrcAlpha;
        case 0x304:
            return BlendFactor::DstAlpha;
        case 0x305:
            return BlendFactor::OneMinusDstAlpha;
        case 0x306:
            return BlendFactor::DstColor;
        case 0x307:
            return BlendFactor::OneMinusDstColor;
    }
    throw DescriptionError("unknown blend factor " + std::to_string(gl));
}

RefPtr<ParticleSystem> build(const Dictionary& d, const std::string& file) {
    int total = static_cast<int>(number(d, "maxParticles", -1));
    if (total < 0) throw DescriptionError("\"maxParticles\" is missing or negative");
    auto ps = ParticleSystem::create(total);
    if (!ps) throw DescriptionError("no particle system of that size");
    ps->setDuration(number(d, "duration", ParticleSystem::kDurationInfinity));
    ps->setLife(number(d, "particleLifespan"));
    ps->setLifeVar(number(d, "particleLifespanVariance"));
    auto rate = d.find("emissionRate");
    if (rate != d.end() && rate->second == "allAtOnce")
        ps->setEmissionRate(ParticleSystem::kEmissionAllAtOnce);
    else if (rate != d.end())
        ps->setEmissionRate(number(d, "emissionRate"));
    else
        ps->setEmissionRate(ps->getLife() > 0 ? total / ps->getLife() : 0);
    int mode = static_cast<int>(number(d, "emitterType", 0));
    if (mode != 0 && mode != 1) throw DescriptionError("\"emitterType\" is not 0 or 1");
    ps->setEmitterMode(mode == 0 ? ParticleSystem::Mode::Gravity : ParticleSystem::Mode::Radius);
    int type = static_cast<int>(number(d, "positionType", 0));
    if (type < 0 || type > 2) throw DescriptionError("\"positionType\" is not 0, 1 or 2");
    ps->setPositionType(static_cast<ParticleSystem::PositionType>(type));
    ps->setAngle(number(d, "angle"));
    ps->setAngleVar(number(d, "angleVariance"));
    ps->setSourcePosition(Vec2(number(d, "sourcePositionx"), number(d, "sourcePositiony")));
    ps->setPosVar(Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")));
    ps->setStartSize(number(d, "startParticleSize"));
    ps->setStartSizeVar(number(d, "startParticleSizeVariance"));
    ps->setEndSize(number(d, "finishParticleSize"));
    ps->setEndSizeVar(number(d, "finishParticleSizeVariance"));
    ps->setStartColor(color(d, "startColor", {0, 0, 0, 0}));
    ps->setStartColorVar(color(d, "startColorVariance", {0, 0, 0, 0}));
    ps->setEndColor(color(d, "finishColor", {0, 0, 0, 0}));
    ps->setEndColorVar(color(d, "finishColorVariance", {0, 0, 0, 0}));
    ps->setStartSpin(number(d, "rotationStart"));
    ps->setStartSpinVar(number(d, "rotationStartVariance"));
    ps->setEndSpin(number(d, "rotationEnd"));
    ps->setEndSpinVar(number(d, "rotationEndVariance"));
    ps->setGravity(Vec2(number(d, "gravityx"), number(d, "gravityy")));
    ps->setSpeed(number(d, "speed"));
    ps->setSpeedVar(number(d, "speedVariance"));
    ps->setRadialAccel(number(d, "radialAcceleration"));
    ps->setRadialAccelVar(number(d, "radialAccelVariance"));
    ps->setTangentialAccel(number(d, "tangentialAcceleration"));
    ps->setTangentialAccelVar(number(d, "tangentialAccelVariance"));
    ps->setStartRadius(number(d, "maxRadius"));
    ps->setStartRadiusVar(number(d, "maxRadiusVariance"));
    ps->setEndRadius(number(d, "minRadius"));
    ps->setEndRadiusVar(number(d, "minRadiusVariance"));
    ps->setRotatePerSecond(number(d, "rotatePerSecond"));
    ps->setRotatePerSecondVar(number(d, "rotatePerSecondVariance"));
    BlendFunc blend{factor(static_cast<int>(number(d, "blendFuncSource", 0x302))),
                    factor(static_cast<int>(number(d, "blendFuncDestination", 0x303)))};
    ps->setBlendFunc(blend);
    if (flag(d, "additive", false)) ps->setBlendAdditive(true);
    ps->setAutoRemoveOnFinish(flag(d, "autoRemoveOnFinish", false));

    auto tex = d.find("textureFileName");
    if (tex != d.end() && !tex->second.empty()) {
        std::string name = tex->second;
        auto slash = file.rfind('/');
        if (name.find('/') == std::string::npos && slash != std::string::npos)
            name = file.substr(0, slash + 1) + name;
        Texture* texture = TextureCache::getInstance().addImage(name);
        if (!texture) throw DescriptionError("its texture \"" + name + "\" cannot be loaded");
        ps->setTexture(texture);
    }
    return ps;
}

}  // namespace

RefPtr<ParticleSystem> createParticleSystemFromText(const std::string& text,
                                                    const std::string& file) {
    try {
        std::size_t first = text.find_first_not_of(" \t\r\n");
        bool xml = first != std::string::npos && text[first] == '<';
        return build(xml ? fromPlist(text) : fromJson(text), file);
    } catch (const std::exception& e) {
        log("ParticleSystem: %s is no particle description: %s", file.c_str(), e.what());
        return nullptr;
    }
}

RefPtr<ParticleSystem> createParticleSystemFromFile(const std::string& file) {
    auto bytes = FileUtils::getInstance().getFileData(file);
    if (!bytes) {
        log("ParticleSystem: cannot read \"%s\"", file.c_str());
        return nullptr;
    }
    return createParticleSystemFromText(*bytes, file);
}

}  // namespace engine
