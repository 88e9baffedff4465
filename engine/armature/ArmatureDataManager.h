#pragma once
// Armature data by export file. Adding a file reads it once (adding it again changes
// nothing) and loads the sprite sheets it lists; removing it forgets its armatures and the
// frames of the sheets it loaded. Armature names are global: a later file replaces an
// earlier armature of the same name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

class ArmatureDataManager {
public:
    static ArmatureDataManager& getInstance();

    // Reads the export (a resource name such as "image/boss/boss03.ExportJson"). False and
    // a log line when it is missing or malformed.
    bool addArmatureFileInfo(const std::string& configFile);
    // The same after loading one more sprite sheet with its picture.
    bool addArmatureFileInfo(const std::string& imageFile, const std::string& plistFile,
                             const std::string& configFile);
    // The same with the export's text given instead of read (tools, benchmarks).
    bool addArmatureFileInfoFromText(const std::string& configFile, const std::string& text);
    void removeArmatureFileInfo(const std::string& configFile);
    bool isArmatureFileLoaded(const std::string& configFile) const;

    // Null when no loaded file holds the armature.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    // Armatures known now.
    int getArmatureCount() const { return static_cast<int>(m_armatures.size()); }
    // Forgets every file (their sprite frames stay).
    void clear();

private:
    struct FileEntry {
        std::vector<std::shared_ptr<const ArmatureData>> armatures;
        std::vector<std::string> sheets;
    };
    std::map<std::string, FileEntry> m_files;
    std::map<std::string, std::shared_ptr<const ArmatureData>> m_armatures;
};

}  // namespace engine
