#pragma once

namespace cinder::layer {

inline constexpr int kTarget = 9;     ///< A living enemy.
inline constexpr int kHero = 10;      ///< The hero and the partners.
inline constexpr int kFinisher = 12;  ///< An enemy that offers a finisher.
inline constexpr int kDead = 14;      ///< Broken, dead or out of reach.
inline constexpr int kProp = 15;
inline constexpr int kHazard = 16;
inline constexpr int kHovering = 19;  ///< A living enemy that floats.
inline constexpr int kLaunched = 22;  ///< An enemy in the air.
inline constexpr int kAlly = 24;
inline constexpr int kDefeated = 28;    ///< An enemy in the flight that follows its defeat.
inline constexpr int kLinkedHero = 31;  ///< The hero while inside a partner.

}  // namespace cinder::layer
