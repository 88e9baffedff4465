// The sprite-frame cache.
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteSheetParser.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The slash is kept, so a file name can be appended directly: "ui/a.plist" gives "ui/". Without a
// slash the result is empty and the name stands alone.
std::string folderOf(const std::string& name) {
    auto slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& plist) {
    auto dot = plist.find_last_of('.');
    auto slash = plist.find_last_of('/');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/sheet" becomes
    // "v1.2/sheet.png", while "ui/a.plist" becomes "ui/a.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSheet(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    return addSheet(plist, &textureFile);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_sheets.count(plist) != 0;
}

// A null textureFile means the caller named no texture. Sheets are known by the exact plist
// string, and for one already loaded textureFile is not looked at.
bool SpriteFrameCache::addSheet(const std::string& plist, const std::string* textureFile) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    std::optional<std::string> text = FileUtils::getInstance().getFileData(plist);
    if (!text) {
        log("SpriteFrameCache: cannot read sprite sheet \"%s\"", plist.c_str());
        return false;
    }
    std::optional<SpriteSheet> sheet = parseSpriteSheet(*text, plist);
    if (!sheet) return false;

    std::string textureName;
    // The caller's name wins and is used as given. The metadata's name is taken relative to the
    // sheet's folder, so "b.png" in "ui/a.plist" becomes "ui/b.png". The last resort is the
    // sheet's own name with a png extension.
    if (textureFile)
        textureName = *textureFile;
    else if (!sheet->textureFileName.empty())
        textureName = folderOf(plist) + sheet->textureFileName;
    else
        textureName = withPngExtension(plist);
    Texture* texture = TextureCache::getInstance().addImage(textureName);
    if (!texture) {
        log("SpriteFrameCache: sprite sheet \"%s\" has no texture \"%s\"", plist.c_str(),
            textureName.c_str());
        return false;
    }
    Size real = texture->getContentSize();
    // A size mismatch is only logged; the frames are still added with their rectangles unchanged.
    if (sheet->textureSize.width > 0 && !(sheet->textureSize == real))
        log("SpriteFrameCache: \"%s\" says its texture is %g x %g, \"%s\" is %g x %g",
            plist.c_str(), sheet->textureSize.width, sheet->textureSize.height, textureName.c_str(),
            real.width, real.height);

    // The sheet is recorded only after every step that can fail, so a failed load can be tried
    // again.
    auto& added = m_sheets[plist];
    for (const SpriteSheetFrame& f : sheet->frames) {
        RefPtr<SpriteFrame> frame =
            SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.sourceSize);
        if (!frame) continue;
        // The same serial goes into the frame's entry and the sheet's list, which lets removal
        // check that the entry is still this sheet's.
        std::uint64_t serial = m_nextSerial++;
        put(f.name, frame, serial);
        added.emplace_back(f.name, serial);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        log("SpriteFrameCache: addSpriteFrame needs a frame and a name");
        return;
    }
    put(name, frame, m_nextSerial++);
}

// Replacing an entry drops the cache's reference to the old frame, which lives on if something
// else holds it.
void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame, std::uint64_t serial) {
    m_frames[name] = Entry{frame, serial};
}

// The pointer returned carries no reference; a caller that keeps it past a removal must hold its
// own.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.frame.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) log("SpriteFrameCache: no sprite frame \"%s\"", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = m_sheets.find(plist);
    if (sheet == m_sheets.end()) return;
    // If one sheet added "x" with serial 1 and another replaced it with serial 2, removing the
    // first finds 2 and leaves the entry alone. Names already gone are passed over.
    for (const auto& [name, serial] : sheet->second) {
        auto it = m_frames.find(name);
        if (it != m_frames.end() && it->second.serial == serial) m_frames.erase(it);
    }
    // This ends the life of the list just walked, so it must follow the loop. The sheet can then
    // be added again.
    m_sheets.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both maps are emptied together, so sheets can be read afresh. The serial counter runs on, so
    // no old number comes back.
    m_frames.clear();
    m_sheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 is the entry's own reference.
    std::erase_if(m_frames,
                  [](const auto& kv) { return kv.second.frame->getReferenceCount() == 1; });
}

}  // namespace engine
