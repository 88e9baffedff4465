#pragma once
// A quad particle system with the classic parameter set. Particles are born at the
// emitter (its source position, spread by the position variance) while the system is
// active, at the emission rate, never more alive than the budget; emission ends after the
// duration (kDurationInfinity: never). The rate kEmissionAllAtOnce lets the whole budget
// out on the first frame and nothing after. Gravity mode: particles fly out at a speed
// along an angle, pulled by gravity and radial and tangential accelerations. Radius mode:
// they circle the emitter at a radius that moves from start to end.
//
// Position types: Free particles stay where they were born in the world; Relative ones
// stay put in the parent's space (they follow the parent, not the emitter); Grouped ones
// move with the emitter node. With auto-remove on, a system whose emission has ended
// leaves its parent once its last particle has died. A system emits once it runs in a
// scene, from the first frame after it entered.
#include <limits>
#include <vector>

#include "engine/particles/ParticleRandom.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class Mode { Gravity, Radius };
    enum class PositionType { Free, Relative, Grouped };

    static constexpr float kDurationInfinity = -1;
    static constexpr float kEmissionAllAtOnce = std::numeric_limits<float>::infinity();
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kStartRadiusEqualToEndRadius = -1;

    struct Particle {
        Vec2 origin;  // where the emitter stood at birth, in the storage space
        Vec2 pos;     // from the origin
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    static RefPtr<ParticleSystem> create(int totalParticles);
    bool init(int totalParticles);
    bool init() override { return init(0); }

    // --- life -------------------------------------------------------------------------
    void stopSystem();
    // Clears every particle and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return m_active; }
    bool isFull() const { return particleCount() >= m_total; }
    int getParticleCount() const { return particleCount(); }
    const std::vector<Particle>& getParticles() const { return m_particles; }
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    void setRandomSeed(std::uint64_t seed) { m_random.seed(seed); }
    // Where a particle is drawn, in world space.
    Vec2 particleWorldPosition(const Particle& p) const;

    // --- parameters -------------------------------------------------------------------
    void setTotalParticles(int n);
    int getTotalParticles() const { return m_total; }
    void setDuration(float d) { m_duration = d; }
    float getDuration() const { return m_duration; }
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond; }
    float getEmissionRate() const { return m_emissionRate; }
    void setEmitterMode(Mode mode) { m_mode = mode; }
    Mode getEmitterMode() const { return m_mode; }
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }

    void setSourcePosition(Vec2 p) { m_sourcePosition = p; }
    Vec2 getSourcePosition() const { return m_sourcePosition; }
    void setPosVar(Vec2 v) { m_posVar = v; }
    Vec2 getPosVar() const { return m_posVar; }
    void setLife(float s) { m_life = s; }
    float getLife() const { return m_life; }
    void setLifeVar(float s) { m_lifeVar = s; }
    float getLifeVar() const { return m_lifeVar; }
    void setAngle(float deg) { m_angle = deg; }
    float getAngle() const { return m_angle; }
    void setAngleVar(float deg) { m_angleVar = deg; }
    float getAngleVar() const { return m_angleVar; }
    void setStartSize(float s) { m_startSize = s; }
    float getStartSize() const { return m_startSize; }
    void setStartSizeVar(float s) { m_startSizeVar = s; }
    void setEndSize(float s) { m_endSize = s; }
    float getEndSize() const { return m_endSize; }
    void setEndSizeVar(float s) { m_endSizeVar = s; }
    void setStartColor(const Color4F& c) { m_startColor = c; }
    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColorVar(const Color4F& c) { m_startColorVar = c; }
    const Color4F& getStartColorVar() const { return m_startColorVar; }
    void setEndColor(const Color4F& c) { m_endColor = c; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColorVar(const Color4F& c) { m_endColorVar = c; }
    const Color4F& getEndColorVar() const { return m_endColorVar; }
    void setStartSpin(float deg) { m_startSpin = deg; }
    void setStartSpinVar(float deg) { m_startSpinVar = deg; }
    void setEndSpin(float deg) { m_endSpin = deg; }
    void setEndSpinVar(float deg) { m_endSpinVar = deg; }

    // gravity mode
    void setGravity(Vec2 g) { m_gravity = g; }
    Vec2 getGravity() const { return m_gravity; }
    void setSpeed(float s) { m_speed = s; }
    float getSpeed() const { return m_speed; }
    void setSpeedVar(float s) { m_speedVar = s; }
    void setTangentialAccel(float a) { m_tangentialAccel = a; }
    void setTangentialAccelVar(float a) { m_tangentialAccelVar = a; }
    void setRadialAccel(float a) { m_radialAccel = a; }
    float getRadialAccel() const { return m_radialAccel; }
    void setRadialAccelVar(float a) { m_radialAccelVar = a; }
    // radius mode
    void setStartRadius(float r) { m_startRadius = r; }
    float getStartRadius() const { return m_startRadius; }
    void setStartRadiusVar(float r) { m_startRadiusVar = r; }
    void setEndRadius(float r) { m_endRadius = r; }
    void setEndRadiusVar(float r) { m_endRadiusVar = r; }
    void setRotatePerSecond(float deg) { m_rotatePerSecond = deg; }
    void setRotatePerSecondVar(float deg) { m_rotatePerSecondVar = deg; }

    // --- looks ------------------------------------------------------------------------
    void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture.get(); }
    // A sprite frame as the particle's picture.
    void setDisplayFrame(SpriteFrame* frame);
    void setBlendFunc(const BlendFunc& f) { m_blend = f; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void setBlendAdditive(bool on) {
        m_blend = on ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
    bool isBlendAdditive() const { return m_blend == BlendFunc::ADDITIVE; }

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parent) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;

    ParticleSystem() = default;

private:
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    void addParticle();
    Vec2 emitterPoint() const;  // in the storage space
    float random() { return m_random.minus1to1(); }

    std::vector<Particle> m_particles;
    ParticleRandom m_random{ParticleRandom::nextSequenceSeed()};
    bool m_active = true;
    bool m_burstDone = false;
    bool m_autoRemove = false;
    float m_elapsed = 0, m_emitCounter = 0;
    int m_total = 0;
    float m_duration = kDurationInfinity;
    float m_emissionRate = 0;
    Mode m_mode = Mode::Gravity;
    PositionType m_positionType = PositionType::Free;
    Vec2 m_sourcePosition, m_posVar;
    float m_life = 0, m_lifeVar = 0, m_angle = 0, m_angleVar = 0;
    float m_startSize = 0, m_startSizeVar = 0, m_endSize = 0, m_endSizeVar = 0;
    Color4F m_startColor, m_startColorVar{0, 0, 0, 0}, m_endColor, m_endColorVar{0, 0, 0, 0};
    float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
    Vec2 m_gravity;
    float m_speed = 0, m_speedVar = 0, m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0;
    float m_startRadius = 0, m_startRadiusVar = 0, m_endRadius = 0, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;

    RefPtr<Texture> m_texture;
    Rect m_textureRect;
    bool m_textureRotated = false;
    BlendFunc m_blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    AffineTransform m_parentWorld;
    std::vector<Vertex> m_vertices;
};

// The classic name.
using ParticleSystemQuad = ParticleSystem;

}  // namespace engine
