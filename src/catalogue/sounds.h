#pragma once
// The game's sounds by asset path, e.g.
//   source.SetClip(Resources::LoadAsset<AudioClip>(sounds::kHorn));
// The game ships no sound files: content/game_sounds.h makes each from oscillators, noise and
// filters when first asked for. Looping sounds repeat without a seam.

#include <array>
#include <string_view>

namespace fw {

namespace sounds {
/// Diesel engine at kEngineClipRpm, light load; pitch = rpm / kEngineClipRpm.
inline constexpr std::string_view kEngine = "Sounds/Engine";
/// The same engine under load (more combustion roar, turbo): cross-fade with kEngine by throttle.
inline constexpr std::string_view kEngineLoad = "Sounds/EngineLoad";
/// Starter motor cranking until the engine catches and settles.
inline constexpr std::string_view kEngineStart = "Sounds/EngineStart";
/// Two-tone air horn, held as long as it loops.
inline constexpr std::string_view kHorn = "Sounds/Horn";
/// Air-brake release hiss, two variants.
inline constexpr std::string_view kAirBrake = "Sounds/AirBrake";
inline constexpr std::string_view kAirBrake2 = "Sounds/AirBrake2";
/// The short puff when the brake pedal is let go.
inline constexpr std::string_view kBrakeOff = "Sounds/BrakeOff";
/// Retarder whine and rumble; pitch follows the speed.
inline constexpr std::string_view kRetarder = "Sounds/Retarder";
/// Gear-lever click.
inline constexpr std::string_view kStick = "Sounds/Stick";
/// Reversing beeper: one beep per second.
inline constexpr std::string_view kReverse = "Sounds/Reverse";
/// Indicator relay tick, played on each lamp-on phase.
inline constexpr std::string_view kBlinker = "Sounds/Blinker";
/// One back-and-forth of the wiper blades at pitch 1 (kWiperCycleSeconds).
inline constexpr std::string_view kWiper = "Sounds/Wiper";
/// Rain on the cab.
inline constexpr std::string_view kRain = "Sounds/Rain";
/// Thunder close by (with the crack) and far away.
inline constexpr std::string_view kThunder = "Sounds/Thunder";
inline constexpr std::string_view kThunder2 = "Sounds/Thunder2";
/// UI button click.
inline constexpr std::string_view kClick = "Sounds/Click";
/// Four bars of menu music that loop.
inline constexpr std::string_view kMenuTune = "Sounds/MenuTune";
}  // namespace sounds

struct SoundInfo {
    std::string_view path;
    bool loops;  ///< made to repeat seamlessly (set the source to loop)
};

inline constexpr std::array<SoundInfo, 17> kSounds{{
    {sounds::kEngine, true},
    {sounds::kEngineLoad, true},
    {sounds::kEngineStart, false},
    {sounds::kHorn, true},
    {sounds::kAirBrake, false},
    {sounds::kAirBrake2, false},
    {sounds::kBrakeOff, false},
    {sounds::kRetarder, true},
    {sounds::kStick, false},
    {sounds::kReverse, true},
    {sounds::kBlinker, false},
    {sounds::kWiper, true},
    {sounds::kRain, true},
    {sounds::kThunder, false},
    {sounds::kThunder2, false},
    {sounds::kClick, false},
    {sounds::kMenuTune, true},
}};

/// Engine speed the engine clips sound at with pitch 1 (a six-cylinder four-stroke).
inline constexpr float kEngineClipRpm = 1000;
/// Length of the wiper loop: a blade animation of this length at the same speed stays in step.
inline constexpr float kWiperCycleSeconds = 1.6f;

}  // namespace fw
