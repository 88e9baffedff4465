// Loading and unloading armature exports.
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureJsonReader.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

// Keeps a registry of exports in two maps: one by file, recording what each file brought in, and
// one by armature name for look-ups. Adding parses the text first and changes the maps only on
// success; removing works backwards from the file's entry. The file name is used exactly as given,
// so two spellings of one path count as two files.
ArmatureDataManager& ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFile) {
    // Checked before reading, so adding a loaded file again costs no file access.
    if (m_files.count(configFile)) return true;
    auto bytes = FileUtils::getInstance().getFileData(configFile);
    if (!bytes) {
        log("ArmatureDataManager: cannot read \"%s\"", configFile.c_str());
        return false;
    }
    return addArmatureFileInfoFromText(configFile, *bytes);
}

bool ArmatureDataManager::addArmatureFileInfoFromText(const std::string& configFile,
                                                      const std::string& text) {
    if (m_files.count(configFile)) return true;
    auto file = readArmatureJson(text, configFile);
    // Leaving here keeps both maps as they were, with no sheet loaded yet.
    if (!file) return false;

    FileEntry entry;
    for (const auto& sheet : file->spriteSheets) {
        // Sheets are named beside the export or from the resource root.
        std::string name = sheet;
        // For "image/boss/boss03.ExportJson", the sheet "boss03.plist" becomes
        // "image/boss/boss03.plist", while "ui/common.plist" has a slash of its own and stays as
        // it is.
        auto slash = configFile.rfind('/');
        if (sheet.find('/') == std::string::npos && slash != std::string::npos)
            name = configFile.substr(0, slash + 1) + sheet;
        // A sheet that fails to load does not fail the export. Only loaded ones are recorded,
        // under the resolved name, because removal passes that same name back to the cache.
        if (SpriteFrameCache::getInstance().addSpriteFramesWithFile(name))
            entry.sheets.push_back(name);
    }
    for (const auto& armature : file->armatures) {
        // Replaces an earlier armature of this name, though the earlier file's entry still holds
        // its own copy of the pointer.
        m_armatures[armature->name] = armature;
        entry.armatures.push_back(armature);
    }
    m_files[configFile] = std::move(entry);
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imageFile,
                                              const std::string& plistFile,
                                              const std::string& configFile) {
    bool sheet = SpriteFrameCache::getInstance().addSpriteFramesWithFile(plistFile, imageFile);
    // Must be taken before the call below, which registers the file and would make the answer
    // always true.
    bool known = m_files.count(configFile) > 0;
    if (!addArmatureFileInfo(configFile)) return false;
    if (sheet && !known) m_files[configFile].sheets.push_back(plistFile);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFile) {
    auto it = m_files.find(configFile);
    if (it == m_files.end()) return;
    for (const auto& armature : it->second.armatures) {
        auto known = m_armatures.find(armature->name);
        // Compares pointers, not just names: if files A and B both hold "hero" and B came later,
        // removing A must leave B's "hero" in place.
        if (known != m_armatures.end() && known->second == armature) m_armatures.erase(known);
    }
    for (const auto& sheet : it->second.sheets)
        SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheet);
    // Comes last because both loops above read from the entry.
    m_files.erase(it);
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& configFile) const {
    return m_files.count(configFile) > 0;
}

// The caller shares ownership, so data it holds survives removeArmatureFileInfo and clear.
std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(
    const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second;
}

void ArmatureDataManager::clear() {
    m_files.clear();
    m_armatures.clear();
}

}  // namespace engine
