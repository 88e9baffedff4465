// One frame of effects: 20 particle systems of 200 particles each and 30 armatures
// playing, updated as the scheduler does every frame.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// A ten-bone chain with a looping movement that moves every bone.
std::string benchArmature() {
    // Bones and their keyframe tracks sit in different parts of the JSON, so one loop fills two
    // streams that are joined at the end.
    std::ostringstream bones, keys;
    for (int i = 0; i < 10; ++i) {
        // The comma goes before each element but the first, since JSON allows no trailing one.
        if (i) {
            bones << ',';
            keys << ',';
        }
        bones << "{\"name\":\"b" << i << '"';
        // b0 has no parent and is the root; b1 hangs from b0, and so on to b9 under b8.
        if (i) bones << ",\"parent\":\"b" << i - 1 << '"';
        bones << ",\"x\":10,\"y\":5,\"z\":" << i << '}';
        // The keys at 0, 15 and 30 span the movement's duration of 30, and the rotation ends where
        // it began, so it does not jump when the loop restarts.
        keys << "\"b" << i
             << "\":[{\"frame\":0,\"rotation\":0},{\"frame\":15,\"rotation\":30,"
                "\"easing\":\"sineInOut\"},{\"frame\":30,\"rotation\":0,\"scaleX\":1.2}]";
    }
    std::ostringstream out;
    out << "{\"armatures\":[{\"name\":\"bench\",\"bones\":[" << bones.str()
        << "],\"movements\":[{\"name\":\"idle\",\"duration\":30,\"loop\":true,\"bones\":{"
        << keys.str() << "}}]}]}";
    return out.str();
}

void BM_EffectsFrame(benchmark::State& state) {
    setLogToStderr(false);
    Director::reset();
    auto scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    // The data must be registered before the armatures below are created, because they ask for
    // "bench" by name.
    ArmatureDataManager::getInstance().addArmatureFileInfoFromText("bench.ExportJson",
                                                                   benchArmature());
    for (int i = 0; i < 20; ++i) {
        // At 200 particles a second living about 1 s, some 200 are alive at once, which matches
        // the capacity.
        auto ps = ParticleSystem::create(200);
        ps->setDuration(ParticleSystem::kDurationInfinity);
        ps->setLife(1);
        ps->setLifeVar(0.2f);
        ps->setEmissionRate(200);
        ps->setSpeed(100);
        ps->setSpeedVar(50);
        ps->setAngleVar(360);
        ps->setRadialAccel(-20);
        ps->setTangentialAccel(10);
        ps->setGravity(Vec2(0, -30));
        ps->setStartSize(20);
        ps->setEndSize(5);
        ps->setStartColorVar({0.5f, 0.5f, 0.5f, 0});
        ps->setPosition(static_cast<float>(30 * i), 300);
        scene->addChild(ps);
    }
    for (int i = 0; i < 30; ++i) {
        auto a = Armature::create("bench");
        a->setPosition(static_cast<float>(20 * i), 600);
        a->getAnimation()->play("idle");
        scene->addChild(a);
    }
    // Fill the particle budgets first.
    for (int i = 0; i < 90; ++i) Director::getInstance().step(1.0f / 60);
    // The warm-up ran 90 / 60 = 1.5 s, longer than the 1.2 s a particle lives at most, so births
    // and deaths are already in balance.
    for (auto _ : state) {
        Director::getInstance().step(1.0f / 60);
        // The bones' places are worked out when drawn; do it here as a frame would.
        for (auto& child : scene->getChildren())
            if (auto* a = dynamic_cast<Armature*>(child.get())) a->updateBoneTransforms();
    }
    // The local reference goes first, then the director's state, and the armature data last, once
    // the nodes built from it have been let go.
    scene.reset();
    Director::reset();
    ArmatureDataManager::getInstance().clear();
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
