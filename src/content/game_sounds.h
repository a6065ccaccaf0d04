#pragma once
// Makes the game's sounds (catalogue/sounds.h) from the engine's synthesiser: each is registered
// as an AudioClip asset under its path and made when first asked for, from its own fixed noise
// seeds, so it is the same on every run and the game's random numbers are not touched.

namespace fw {

/// Registers every sound of kSounds. Idempotent.
void RegisterGameSounds();

}  // namespace fw
