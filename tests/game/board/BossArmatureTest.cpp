// The boss exports the levels use hold every movement the boss plays, with the loop
// setting it relies on, and show only pictures of the sheets loaded with them.
#include <gtest/gtest.h>

#include "board/mBoss.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

// Loads the export of bosses 1, 2 and 3 in turn, through the shared atlas where usesSharedAtlas
// says so, and builds an armature from it. The test plays the listed movements one after another
// on that armature, feeding it frames by hand and noting whether an end is reported. It then looks
// up the bones' picture names in the sprite frame cache, which the same load has filled. SetUp
// swaps in the asset roots before loading, and TearDown drops the export and puts the old roots
// back.
class BossArmatureTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        auto& fu = engine::FileUtils::getInstance();
        m_roots = fu.getResourceRoots();
        fu.setResourceRoots({PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    }
    void TearDown() override {
        engine::ArmatureDataManager::getInstance().removeArmatureFileInfo(
            mMapBoss::armatureFile(GetParam()));
        engine::FileUtils::getInstance().setResourceRoots(m_roots);
    }
    std::vector<std::string> m_roots;
};

TEST_P(BossArmatureTest, HasEveryMovement) {
    const int id = GetParam();
    auto& manager = engine::ArmatureDataManager::getInstance();
    const bool loaded =
        mMapBoss::usesSharedAtlas(id)
            ? manager.addArmatureFileInfo("image/boss/boss30.png", "image/boss/boss30.plist",
                                          mMapBoss::armatureFile(id))
            : manager.addArmatureFileInfo(mMapBoss::armatureFile(id));
    ASSERT_TRUE(loaded);
    auto armature = engine::Armature::create(mMapBoss::armatureName(id));
    ASSERT_TRUE(armature);
    const std::pair<const char*, bool> movements[] = {
        {"zhanli", true},     {"zanqi", true}, {"gongji", false},    {"deyi", false},
        {"shoushang", false}, {"jinu", false}, {"yunxuan", true},    {"shibai", false},
        {"yichu", false},     {"daiji", true}, {"choulianL", false}, {"choulianR", false},
        {"suohui", false}};
    auto* animation = armature->getAnimation();
    for (const auto& [name, loops] : movements) {
        SCOPED_TRACE(name);
        bool completed = false;
        // The callback writes to this pass's own flag by reference, so it is set again for each
        // movement before play starts.
        animation->setMovementEventCallFunc(
            [&](engine::Armature*, engine::MovementEventType type, const std::string& m) {
                if (type == engine::COMPLETE && m == name) completed = true;
            });
        animation->play(name);
        ASSERT_EQ(animation->getCurrentMovementID(), name);
        // 600 frames of 1/60 s give a movement ten seconds. A one-shot leaves the loop at its end,
        // while a looping one uses up all the frames, which shows that it reports no COMPLETE.
        for (int i = 0; i < 600 && !completed; ++i) animation->update(1.0f / 60);
        EXPECT_EQ(completed, !loops);
    }
    for (const auto& bone : armature->getBones()) {
        for (const std::string& frame : bone->getBoneData().displays) {
            // A display slot may have no picture name, and such a slot has nothing to look up.
            if (frame.empty()) continue;
            EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame), nullptr)
                << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LevelBosses, BossArmatureTest, ::testing::Values(1, 2, 3));

}  // namespace
