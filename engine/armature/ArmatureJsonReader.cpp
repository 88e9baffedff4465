// The armature export reader. Faults inside the parser are exceptions; they end at the
// face as a log line and null.
#include "engine/armature/ArmatureJsonReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// Turns export text into ArmatureFileData in one pass from the root down to the key frames. The
// small typed getters give a default for a missing or null member and throw for a wrong type.
// FormatError is a std::runtime_error, so readArmatureJson catches it together with the JSON
// library's own exceptions, and one such fault discards the whole file. A missing parent or a
// movement of an unknown bone is milder: it is logged and passed over.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An explicit null counts as absent, so the getters built on this treat both alike. The pointer
// leads into the parsed document and is good only while that lives.
const json* member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}

float number(const json& obj, const char* key, float fallback) {
    const json* v = member(obj, key);
    if (!v) return fallback;
    if (!v->is_number()) throw FormatError(std::string("\"") + key + "\" is not a number");
    return v->get<float>();
}

// Absence stays visible as nullopt, which tells a key that leaves a value alone from one that sets
// it to 0. The 0 passed below is never used, since the member is known to exist.
std::optional<float> optionalNumber(const json& obj, const char* key) {
    if (!member(obj, key)) return std::nullopt;
    return number(obj, key, 0);
}

// The test is on how the number is written: 3 passes, but 3.0 is parsed as floating point and
// refused.
int integer(const json& obj, const char* key, int fallback) {
    const json* v = member(obj, key);
    if (!v) return fallback;
    if (!v->is_number_integer())
        throw FormatError(std::string("\"") + key + "\" is not an integer");
    return v->get<int>();
}

bool boolean(const json& obj, const char* key, bool fallback) {
    const json* v = member(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw FormatError(std::string("\"") + key + "\" is not true or false");
    return v->get<bool>();
}

std::string text(const json& obj, const char* key, const std::string& fallback = "") {
    const json* v = member(obj, key);
    if (!v) return fallback;
    if (!v->is_string()) throw FormatError(std::string("\"") + key + "\" is not a string");
    return v->get<std::string>();
}

// Returns a reference, so the empty list must be static to outlive the call. Callers can loop over
// the result without checking whether the member exists.
const json& array(const json& obj, const char* key) {
    static const json empty = json::array();
    const json* v = member(obj, key);
    if (!v) return empty;
    if (!v->is_array()) throw FormatError(std::string("\"") + key + "\" is not a list");
    return *v;
}

// The integer test has to come first: get<int>() would cut 12.5 down to 12 and let it through.
std::uint8_t channel(const json& v) {
    if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 255)
        throw FormatError("a colour channel is not an integer 0-255");
    return static_cast<std::uint8_t>(v.get<int>());
}

std::optional<Color3B> color(const json& obj, const char* key) {
    const json* v = member(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_array() || v->size() != 3) throw FormatError("\"color\" is not [r, g, b]");
    return Color3B{channel((*v)[0]), channel((*v)[1]), channel((*v)[2])};
}

// Stays optional because the callers differ: a bone falls back to 255, while a key without opacity
// leaves it unset.
std::optional<int> opacity(const json& obj) {
    const json* v = member(obj, "opacity");
    if (!v) return std::nullopt;
    return channel(*v);
}

// The fallback is the movement's default for a key and Linear for a movement. It covers a missing
// easing only; an unknown name throws.
ArmatureEasing easing(const json& obj, ArmatureEasing fallback) {
    const json* v = member(obj, "easing");
    if (!v) return fallback;
    if (!v->is_string()) throw FormatError("\"easing\" is not a string");
    auto e = armatureEasingFromName(v->get<std::string>());
    if (!e) throw FormatError("unknown easing \"" + v->get<std::string>() + "\"");
    return *e;
}

void requireObject(const json& v, const char* what) {
    if (!v.is_object()) throw FormatError(std::string(what) + " is not an object");
}

// The parent is only a name at this point; orderBones later checks that it exists.
BoneData readBone(const json& b) {
    requireObject(b, "a bone");
    BoneData bone;
    bone.name = text(b, "name");
    if (bone.name.empty()) throw FormatError("a bone has no name");
    bone.parent = text(b, "parent");
    bone.pose.x = number(b, "x", 0);
    bone.pose.y = number(b, "y", 0);
    bone.pose.rotation = number(b, "rotation", 0);
    bone.pose.scaleX = number(b, "scaleX", 1);
    bone.pose.scaleY = number(b, "scaleY", 1);
    bone.pose.opacity = static_cast<std::uint8_t>(opacity(b).value_or(255));
    bone.pose.color = color(b, "color").value_or(Color3B::WHITE);
    bone.z = integer(b, "z", 0);
    for (const json& d : array(b, "displays")) {
        // A null display still takes a slot, so indices match the export: in ["a.png", null,
        // "b.png"], index 2 is "b.png" and index 1 shows nothing.
        if (d.is_null()) {
            bone.displays.emplace_back();
        } else if (d.is_string()) {
            bone.displays.push_back(d.get<std::string>());
        } else {
            throw FormatError("a display of bone \"" + bone.name + "\" is not a frame name");
        }
    }
    // Without a setting, the first display is shown, or nothing (-1) when the list is empty.
    bone.display = integer(b, "display", bone.displays.empty() ? -1 : 0);
    return bone;
}

BoneKeyFrame readKey(const json& k, ArmatureEasing defaultEasing) {
    requireObject(k, "a key frame");
    BoneKeyFrame key;
    // The fallback of -1 lets the check below catch a missing frame and a negative one alike.
    key.frame = integer(k, "frame", -1);
    if (key.frame < 0) throw FormatError("a key frame has no frame index of 0 or more");
    key.x = optionalNumber(k, "x");
    key.y = optionalNumber(k, "y");
    key.rotation = optionalNumber(k, "rotation");
    key.scaleX = optionalNumber(k, "scaleX");
    key.scaleY = optionalNumber(k, "scaleY");
    key.opacity = opacity(k);
    key.color = color(k, "color");
    // Tested for presence first because -1 has a meaning of its own: it hides the bone, whereas an
    // absent display leaves the field unset.
    if (member(k, "display")) key.display = integer(k, "display", -1);
    if (member(k, "frameName")) key.frameName = text(k, "frameName");
    if (member(k, "z")) key.z = integer(k, "z", 0);
    key.easing = easing(k, defaultEasing);
    return key;
}

// Parents before children; a parent that does not exist is dropped with a log line.
std::vector<BoneData> orderBones(std::vector<BoneData> bones, const std::string& armature,
                                 const std::string& fileName) {
    // Collects all names before any parent is looked up, since a bone may be listed ahead of its
    // parent.
    std::set<std::string> names;
    for (auto& b : bones)
        if (!names.insert(b.name).second)
            throw FormatError("bone \"" + b.name + "\" appears twice in \"" + armature + "\"");
    for (auto& b : bones) {
        if (!b.parent.empty() && !names.count(b.parent)) {
            log("Armature: %s: bone \"%s\" of \"%s\" names the missing parent \"%s\"",
                fileName.c_str(), b.name.c_str(), armature.c_str(), b.parent.c_str());
            // The bone becomes a root, which also lets the loop below place it; otherwise it would
            // wait for a parent that never comes and be reported as a ring.
            b.parent.clear();
        }
    }
    std::vector<BoneData> ordered;
    std::set<std::string> placed;
    // Each round places the bones whose parent is already placed. With hand (parent arm), arm
    // (parent body) and body in that order, the rounds place body, then arm, then hand.
    while (!bones.empty()) {
        // Waiting bones go to the front and ready ones to the back, from where they are cut off.
        // The stable partition keeps the export's order within each group.
        auto ready = std::stable_partition(bones.begin(), bones.end(), [&](const BoneData& b) {
            return !b.parent.empty() && !placed.count(b.parent);
        });
        // Bones remain but none is ready, so each waits for another that is waiting too. Without
        // this check the loop would never end.
        if (ready == bones.end())
            throw FormatError("the bones of \"" + armature + "\" hang from each other in a ring");
        for (auto it = ready; it != bones.end(); ++it) {
            placed.insert(it->name);
            ordered.push_back(std::move(*it));
        }
        // These bones have been moved from and must go before the next round looks at names again.
        bones.erase(ready, bones.end());
    }
    return ordered;
}

MovementData readMovement(const json& m, const ArmatureData& armature,
                          const std::string& fileName) {
    requireObject(m, "a movement");
    MovementData movement;
    movement.name = text(m, "name");
    if (movement.name.empty()) throw FormatError("a movement has no name");
    movement.duration = integer(m, "duration", 0);
    if (movement.duration < 0)
        throw FormatError("movement \"" + movement.name + "\" has a negative duration");
    movement.loop = boolean(m, "loop", false);
    // A negative blend time becomes 0, unlike a negative duration, which is refused.
    movement.durationTo = std::max(0, integer(m, "durationTo", 0));
    // Read before the keys, because each key without an easing of its own takes this one.
    ArmatureEasing defaultEasing = easing(m, ArmatureEasing::Linear);
    const json* bones = member(m, "bones");
    if (bones) {
        requireObject(*bones, "the bones of a movement");
        for (auto it = bones->begin(); it != bones->end(); ++it) {
            // Needs the armature's bones to be filled in already. The keys of an unknown bone are
            // skipped unread, so faults in them do not reject the file.
            if (!armature.findBone(it.key())) {
                log("Armature: %s: movement \"%s\" of \"%s\" moves the missing bone \"%s\"",
                    fileName.c_str(), movement.name.c_str(), armature.name.c_str(),
                    it.key().c_str());
                continue;
            }
            if (!it->is_array())
                throw FormatError("the keys of bone \"" + it.key() + "\" are not a list");
            std::vector<BoneKeyFrame> keys;
            for (const json& k : *it) keys.push_back(readKey(k, defaultEasing));
            // The export may list keys in any order. Two keys on the same frame keep their order
            // from the file.
            std::stable_sort(
                keys.begin(), keys.end(),
                [](const BoneKeyFrame& a, const BoneKeyFrame& b) { return a.frame < b.frame; });
            // A bone with an empty list gets no entry, so an entry in movement.bones holds at
            // least one key.
            if (!keys.empty()) movement.bones[it.key()] = std::move(keys);
        }
    }
    return movement;
}

std::shared_ptr<ArmatureData> readArmature(const json& a, float frameRate,
                                           const std::string& fileName) {
    requireObject(a, "an armature");
    auto armature = std::make_shared<ArmatureData>();
    armature->name = text(a, "name");
    if (armature->name.empty()) throw FormatError("an armature has no name");
    armature->frameRate = frameRate;
    std::vector<BoneData> bones;
    for (const json& b : array(a, "bones")) bones.push_back(readBone(b));
    // Has to happen before the movements are read, as readMovement looks up bones in this
    // armature.
    armature->bones = orderBones(std::move(bones), armature->name, fileName);
    std::set<std::string> names;
    for (const json& m : array(a, "movements")) {
        MovementData movement = readMovement(m, *armature, fileName);
        // findMovement returns the first match, so a second movement of the same name could never
        // be reached by name.
        if (!names.insert(movement.name).second)
            throw FormatError("movement \"" + movement.name + "\" appears twice");
        armature->movements.push_back(std::move(movement));
    }
    return armature;
}

}  // namespace

std::shared_ptr<ArmatureFileData> readArmatureJson(const std::string& content,
                                                   const std::string& fileName) {
    try {
        json root = json::parse(content);
        requireObject(root, "the file");
        auto file = std::make_shared<ArmatureFileData>();
        float frameRate = number(root, "frameRate", 60);
        // Written as a negation so that NaN, for which every comparison is false, would be refused
        // as well.
        if (!(frameRate > 0)) throw FormatError("\"frameRate\" is not above 0");
        for (const json& s : array(root, "spriteSheets")) {
            if (!s.is_string()) throw FormatError("a sprite sheet is not a file name");
            file->spriteSheets.push_back(s.get<std::string>());
        }
        std::set<std::string> names;
        for (const json& a : array(root, "armatures")) {
            auto armature = readArmature(a, frameRate, fileName);
            // The name is checked before the move below empties the pointer. Armatures are
            // registered by name, so of two alike only the later would be found.
            if (!names.insert(armature->name).second)
                throw FormatError("armature \"" + armature->name + "\" appears twice");
            file->armatures.push_back(std::move(armature));
        }
        // A result that is not null thus holds at least one armature.
        if (file->armatures.empty()) throw FormatError("the file holds no armature");
        return file;
    } catch (const std::exception& e) {
        log("Armature: %s is no armature export: %s", fileName.c_str(), e.what());
        return nullptr;
    }
}

}  // namespace engine
