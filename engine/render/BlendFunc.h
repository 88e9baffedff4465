#pragma once
// How a node's pixels combine with what is already drawn, as a pair of blend factors (the
// familiar source/destination pair). The renderer maps each pair to the nearest mode the
// SDL renderers support: normal alpha, additive, modulate or none.
#include <cstdint>

namespace engine {

enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;

    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // the default: src-alpha, 1 - src-alpha
    static const BlendFunc ADDITIVE;                 // src-alpha, one
    static const BlendFunc DISABLE;                  // one, zero: replace
};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SrcAlpha,
                                                              BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFactor::SrcAlpha, BlendFactor::One};
inline constexpr BlendFunc BlendFunc::DISABLE{BlendFactor::One, BlendFactor::Zero};

enum class BlendMode : std::uint8_t { None, Normal, Additive, Modulate };

// Anything that adds onto the destination (dst factor one or dst-alpha) is additive; a
// multiply by the destination with nothing of it kept is modulate; one/zero replaces;
// everything else blends by alpha.
constexpr BlendMode blendModeOf(BlendFunc f) {
    if (f.dst == BlendFactor::One || f.dst == BlendFactor::DstAlpha) return BlendMode::Additive;
    if (f.dst == BlendFactor::Zero) {
        if (f.src == BlendFactor::DstColor) return BlendMode::Modulate;
        if (f.src == BlendFactor::One) return BlendMode::None;
    }
    if (f.src == BlendFactor::Zero && f.dst == BlendFactor::SrcColor) return BlendMode::Modulate;
    return BlendMode::Normal;
}

}  // namespace engine
