#pragma once
// Named sprite frames, fed by sprite sheets (docs/formats/sprite-sheet.md). Frame names are
// global: a later sheet replaces an earlier frame of the same name.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Adds every frame of the sheet, its texture loaded through the texture cache. A sheet
    // already added is not read again. False (and a log line) when nothing could be added.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture named by the caller instead of the sheet's metadata.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Null and a log line naming the frame when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The same without the log line, for code that only asks.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    // Forgets the frames that the sheet added (those not since replaced by another sheet).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Forgets the frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    int getSpriteFrameCount() const { return static_cast<int>(m_frames.size()); }

private:
    bool addSheet(const std::string& plist, const std::string* textureFile);

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::uint64_t serial;  // tells a replaced frame from the one a sheet added
    };
    void put(const std::string& name, SpriteFrame* frame, std::uint64_t serial);

    std::map<std::string, Entry> m_frames;
    // Sheet (as named) -> the frames it added.
    std::map<std::string, std::vector<std::pair<std::string, std::uint64_t>>> m_sheets;
    std::uint64_t m_nextSerial = 1;
};

}  // namespace engine
