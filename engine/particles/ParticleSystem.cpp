// Quad particle systems: emission, motion and drawing.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/QuadBuilder.h"

namespace engine {

namespace {

constexpr float kDegToRad = static_cast<float>(M_PI) / 180.0f;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

RefPtr<ParticleSystem> ParticleSystem::create(int totalParticles) {
    return makeRef<ParticleSystem>(totalParticles);
}

bool ParticleSystem::init(int totalParticles) {
    if (!Node::init() || totalParticles < 0) return false;
    m_total = totalParticles;
    m_particles.reserve(static_cast<std::size_t>(totalParticles));
    return true;
}

void ParticleSystem::setTotalParticles(int n) {
    m_total = std::max(0, n);
    if (particleCount() > m_total) m_particles.resize(static_cast<std::size_t>(m_total));
}

void ParticleSystem::setTexture(Texture* texture) {
    m_texture = texture;
    m_textureRotated = false;
    if (texture) {
        Size s = texture->getContentSize();
        m_textureRect = Rect(0, 0, s.width, s.height);
    }
}

void ParticleSystem::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    m_texture = frame->getTexture();
    m_textureRect = frame->getRect();
    m_textureRotated = frame->isRotated();
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_burstDone = false;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

Vec2 ParticleSystem::emitterPoint() const {
    switch (m_positionType) {
        case PositionType::Free:
            return nodeToWorldTransform().apply(m_sourcePosition);
        case PositionType::Relative:
            return nodeToParentTransform().apply(m_sourcePosition);
        case PositionType::Grouped:
            break;
    }
    return m_sourcePosition;
}

Vec2 ParticleSystem::particleWorldPosition(const Particle& p) const {
    Vec2 at = p.origin + p.pos;
    switch (m_positionType) {
        case PositionType::Free:
            return at;
        case PositionType::Relative:
            return getParent() ? getParent()->nodeToWorldTransform().apply(at) : at;
        case PositionType::Grouped:
            break;
    }
    return nodeToWorldTransform().apply(at);
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, m_life + m_lifeVar * random());
    p.origin = emitterPoint();
    p.pos = Vec2(m_posVar.x * random(), m_posVar.y * random());

    Color4F start{clamp01(m_startColor.r + m_startColorVar.r * random()),
                  clamp01(m_startColor.g + m_startColorVar.g * random()),
                  clamp01(m_startColor.b + m_startColorVar.b * random()),
                  clamp01(m_startColor.a + m_startColorVar.a * random())};
    Color4F end{clamp01(m_endColor.r + m_endColorVar.r * random()),
                clamp01(m_endColor.g + m_endColorVar.g * random()),
                clamp01(m_endColor.b + m_endColorVar.b * random()),
                clamp01(m_endColor.a + m_endColorVar.a * random())};
    p.color = start;
    float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.0f, m_startSize + m_startSizeVar * random());
    if (m_endSize == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, m_endSize + m_endSizeVar * random());
        p.deltaSize = (endSize - p.size) / life;
    }
    float startSpin = m_startSpin + m_startSpinVar * random();
    float endSpin = m_endSpin + m_endSpinVar * random();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    float angle = (m_angle + m_angleVar * random()) * kDegToRad;
    if (m_mode == Mode::Gravity) {
        float speed = m_speed + m_speedVar * random();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = m_radialAccel + m_radialAccelVar * random();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * random();
    } else {
        float startRadius = m_startRadius + m_startRadiusVar * random();
        float endRadius = m_endRadius == kStartRadiusEqualToEndRadius
                              ? startRadius
                              : m_endRadius + m_endRadiusVar * random();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        p.degreesPerSecond = (m_rotatePerSecond + m_rotatePerSecondVar * random()) * kDegToRad;
        p.pos = p.pos + Vec2(-std::cos(angle) * startRadius, -std::sin(angle) * startRadius);
    }
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    RefPtr<ParticleSystem> keep(this);  // removing itself may drop the last reference
    if (m_active) {
        if (m_emissionRate == kEmissionAllAtOnce) {
            if (!m_burstDone) {
                while (!isFull()) addParticle();
                m_burstDone = true;
            }
        } else if (m_emissionRate > 0) {
            float rate = 1.0f / m_emissionRate;
            if (!isFull()) m_emitCounter += dt;
            while (!isFull() && m_emitCounter > rate) {
                addParticle();
                m_emitCounter -= rate;
            }
        }
        m_elapsed += dt;
        if (m_duration != kDurationInfinity && m_duration < m_elapsed) stopSystem();
    }

    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (m_mode == Mode::Gravity) {
            Vec2 radial;
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!m_active && m_particles.empty() && m_autoRemove && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::visit(Renderer& renderer, const AffineTransform& parent) {
    m_parentWorld = parent;
    Node::visit(renderer, parent);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world) {
    if (m_particles.empty()) return;
    AffineTransform space = world;
    if (m_positionType == PositionType::Free) space = AffineTransform::identity();
    if (m_positionType == PositionType::Relative) space = m_parentWorld;
    m_vertices.clear();
    m_vertices.reserve(m_particles.size() * 6);
    Color4B tint = displayedColor4B(*this);
    auto mul = [](float c, std::uint8_t t) {
        return static_cast<std::uint8_t>(std::lround(clamp01(c) * t));
    };
    TextureRegion region{m_texture.get(), m_textureRect, m_textureRotated};
    for (const Particle& p : m_particles) {
        Color4B c{mul(p.color.r, tint.r), mul(p.color.g, tint.g), mul(p.color.b, tint.b),
                  mul(p.color.a, tint.a)};
        float h = p.size / 2;
        // The quad turns about the particle's centre, clockwise like a node.
        AffineTransform t{1, 0, 0, 1, 0, 0};
        if (p.rotation != 0) {
            float r = p.rotation * kDegToRad;
            t = {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
        }
        Vec2 at = p.origin + p.pos;
        t.tx = at.x;
        t.ty = at.y;
        AffineTransform q = t.then(space);
        if (m_texture) {
            appendRegionQuad(m_vertices, q, region, -h, -h, h, h, 0, 0, m_textureRect.size.width,
                             m_textureRect.size.height, c);
        } else {
            appendColorQuad(m_vertices, q, {-h, -h}, {h, -h}, {-h, h}, {h, h}, c, c, c, c);
        }
    }
    renderer.drawTriangles(m_texture.get(), m_vertices, m_blend);
}

}  // namespace engine
