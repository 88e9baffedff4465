// Checks the board's armature exports (pieces, effects, banner) against what the board
// plays: every movement it asks for exists with the loop setting the board relies on,
// every picture a bone shows is in the sheets loaded with the export, and movements played
// once really complete (effects remove themselves and the finale moves on only then).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

struct Expected {
    std::string movement;
    bool loop;
};

struct ExportCase {
    std::string image, plist, exportJson, armature;
    std::vector<Expected> movements;
};

std::vector<Expected> pieceMovements() {
    std::vector<Expected> out;
    for (int i = 1; i <= 6; ++i) {
        const std::string n = std::to_string(i);
        // Idle poses loop; the landing and the stun are played once (their ends restore
        // the idle pose or play them again).
        out.push_back({"mofa" + n + "_p", true});
        out.push_back({"mofa" + n + "_d", false});
        out.push_back({"feng" + n + "_p", true});
        out.push_back({"feng" + n + "_d", false});
    }
    out.push_back({"pao_p", true});
    out.push_back({"pao_d", false});
    return out;
}

const std::vector<ExportCase>& exportCases() {
    static const std::vector<ExportCase> cases = {
        {"image/item/yuansudonghua0.png", "image/item/yuansudonghua0.plist",
         "image/item/yuansudonghua.ExportJson", "yuansudonghua", pieceMovements()},
        {"image/item/texiao0.png",
         "image/item/texiao0.plist",
         "image/item/texiao.ExportJson",
         "texiao",
         {{"qipao", false}, {"sanlianxiao", false}, {"caihong", false}, {"chouliantexiao", false}}},
        {"image/guoguanwenzi0.png",
         "image/guoguanwenzi0.plist",
         "image/guoguanwenzi.ExportJson",
         "guoguanwenzi",
         {{"gupguan", false},
          {"jinglingmofa", false},
          {"guankawancheng", false},
          {"shijiandao", false},
          {"jinglingxipai", false}}},
    };
    return cases;
}

void PrintTo(const ExportCase& c, std::ostream* os) {
    *os << c.exportJson;
}

// Board tests load small exports of the same names from their fixtures; read the real
// ones from the game's resource roots afresh.
bool load(const ExportCase& c) {
    engine::FileUtils::getInstance().setResourceRoots(
        {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    auto& manager = engine::ArmatureDataManager::getInstance();
    manager.removeArmatureFileInfo(c.exportJson);
    return manager.addArmatureFileInfo(c.image, c.plist, c.exportJson);
}

// Leaves no export loaded for the tests that follow (they may load fixtures of the names).
void unloadAll() {
    for (const ExportCase& c : exportCases())
        engine::ArmatureDataManager::getInstance().removeArmatureFileInfo(c.exportJson);
}

nlohmann::json readExport(const std::string& name) {
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(name);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// Advances the armature frame by frame; the events it reported, in order.
std::vector<engine::MovementEventType> run(engine::Armature& armature, int frames) {
    std::vector<engine::MovementEventType> events;
    armature.getAnimation()->setMovementEventCallFunc(
        [&events](engine::Armature*, engine::MovementEventType type, const std::string&) {
            events.push_back(type);
        });
    for (int i = 0; i < frames; ++i) armature.getAnimation()->update(1.0f / 60.0f);
    return events;
}

int count(const std::vector<engine::MovementEventType>& events, engine::MovementEventType t) {
    int n = 0;
    for (auto e : events) n += e == t;
    return n;
}

class ArmatureFilesTest : public ::testing::TestWithParam<ExportCase> {
protected:
    static void TearDownTestSuite() { unloadAll(); }
};

TEST_P(ArmatureFilesTest, HasEveryMovementTheBoardPlaysWithItsLoopSetting) {
    const ExportCase& c = GetParam();
    ASSERT_TRUE(load(c)) << c.exportJson;
    auto data = engine::ArmatureDataManager::getInstance().getArmatureData(c.armature);
    ASSERT_NE(data, nullptr) << c.armature;
    for (const Expected& e : c.movements) {
        const engine::MovementData* m = data->findMovement(e.movement);
        ASSERT_NE(m, nullptr) << c.armature << " lacks " << e.movement;
        EXPECT_EQ(m->loop, e.loop) << e.movement;
        EXPECT_GT(m->duration, 0) << e.movement;
        // Play waits for these: the finale and the effects move on only when they end.
        if (!e.loop) {
            EXPECT_LE(m->duration, 120) << e.movement << " holds play up for too long";
        }
    }
}

TEST_P(ArmatureFilesTest, EveryPictureABoneShowsIsInItsSheets) {
    const ExportCase& c = GetParam();
    ASSERT_TRUE(load(c)) << c.exportJson;
    auto data = engine::ArmatureDataManager::getInstance().getArmatureData(c.armature);
    ASSERT_NE(data, nullptr);
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (const engine::BoneData& bone : data->bones) {
        for (const std::string& name : bone.displays) {
            if (!name.empty()) {
                EXPECT_NE(frames.getSpriteFrameByName(name), nullptr) << bone.name << ": " << name;
            }
        }
    }
    for (const engine::MovementData& m : data->movements) {
        for (const auto& [boneName, keys] : m.bones) {
            const engine::BoneData* bone = data->findBone(boneName);
            ASSERT_NE(bone, nullptr) << m.name << ": " << boneName;
            for (const engine::BoneKeyFrame& k : keys) {
                if (k.display) {
                    EXPECT_LT(*k.display, static_cast<int>(bone->displays.size()))
                        << m.name << ": " << boneName << " frame " << k.frame;
                }
                if (k.frameName) {
                    EXPECT_NE(frames.getSpriteFrameByName(*k.frameName), nullptr)
                        << m.name << ": " << *k.frameName;
                }
            }
        }
    }
}

// The reader drops keys of bones the armature lacks with only a log line; a misspelt bone
// would silently freeze part of an animation.
TEST_P(ArmatureFilesTest, MovementsNameOnlyBonesOfTheArmature) {
    const ExportCase& c = GetParam();
    ASSERT_TRUE(load(c));
    const nlohmann::json file = readExport(c.exportJson);
    ASSERT_TRUE(file.is_object()) << c.exportJson;
    const nlohmann::json& armature = file.at("armatures").at(0);
    EXPECT_EQ(armature.at("name"), c.armature);
    std::set<std::string> bones;
    for (const auto& b : armature.at("bones")) bones.insert(b.at("name").get<std::string>());
    for (const auto& m : armature.at("movements"))
        for (const auto& [name, keys] : m.at("bones").items())
            EXPECT_TRUE(bones.count(name)) << m.at("name") << " names bone " << name;
}

TEST_P(ArmatureFilesTest, MovementsPlayedOnceCompleteAndLoopsKeepGoing) {
    const ExportCase& c = GetParam();
    ASSERT_TRUE(load(c));
    auto data = engine::ArmatureDataManager::getInstance().getArmatureData(c.armature);
    ASSERT_NE(data, nullptr);
    for (const Expected& e : c.movements) {
        auto armature = engine::Armature::create(c.armature);
        ASSERT_NE(armature, nullptr);
        const engine::MovementData* m = data->findMovement(e.movement);
        ASSERT_NE(m, nullptr) << e.movement;
        armature->getAnimation()->play(e.movement);
        // Twice the movement's length plus its blend: a loop wraps at least once in it.
        const auto events = run(*armature, 2 * (m->duration + m->durationTo) + 2);
        if (e.loop) {
            EXPECT_EQ(count(events, engine::COMPLETE), 0) << e.movement;
            EXPECT_GE(count(events, engine::LOOP_COMPLETE), 1) << e.movement;
        } else {
            EXPECT_EQ(count(events, engine::COMPLETE), 1) << e.movement;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Board, ArmatureFilesTest, ::testing::ValuesIn(exportCases()),
                         [](const auto& info) { return info.param.armature; });

// Each piece movement shows that piece's own picture, and the body fills the 68-unit cell
// round its centre (the piece centres the armature on the cell's middle).
class ArmatureFilesPieces : public ::testing::Test {
protected:
    static void TearDownTestSuite() { unloadAll(); }
};

TEST_F(ArmatureFilesPieces, EachMovementShowsItsPieceInACellSizedBox) {
    const ExportCase& c = exportCases()[0];
    ASSERT_TRUE(load(c));
    struct Shown {
        std::string movement, picture;
    };
    const std::vector<Shown> table = {
        {"mofa1_p", "mofa1.png"},      {"mofa6_d", "mofa6.png"}, {"feng3_p", "feng3.png"},
        {"feng4_d", "feng4_stun.png"}, {"pao_p", "pao.png"},     {"pao_d", "pao_fire.png"},
    };
    for (const Shown& s : table) {
        auto armature = engine::Armature::create(c.armature);
        ASSERT_NE(armature, nullptr);
        EXPECT_FLOAT_EQ(armature->getContentSize().width, 68.0f);
        EXPECT_FLOAT_EQ(armature->getContentSize().height, 68.0f);
        armature->getAnimation()->play(s.movement);
        run(*armature, 1);
        engine::Bone* body = armature->getBone("body");
        ASSERT_NE(body, nullptr);
        const auto& displays = body->getBoneData().displays;
        const int index = body->getDisplayIndex();
        ASSERT_TRUE(index >= 0 && index < static_cast<int>(displays.size())) << s.movement;
        EXPECT_EQ(displays[index], s.picture) << s.movement;
    }
}

}  // namespace
