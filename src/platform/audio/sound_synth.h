#pragma once
// Sounds made in code rather than read from files: an app registers a recipe per asset path, and
// the clip is made when first asked for, e.g.
//   source.SetClip(Resources::LoadAsset<AudioClip>("Sounds/Click"));
// Every sound is made once per process; a recipe made from the synthesiser's own random numbers
// (synth.h) is the same on every run, on whichever thread it is made.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace fw::platform {

inline constexpr int kSynthSampleRate = synth::kSampleRate;

/// Makes a sound's samples at kSynthSampleRate.
using SoundRecipe = std::function<synth::Samples()>;

/// Registers `make` as an AudioClip asset under `path`, named after the path's last part. A path
/// registered again keeps the sound already made, if any.
void RegisterSynthesizedSound(std::string path, SoundRecipe make);
/// The sound at `path` (made on first use, then shared); null for an unknown path. Once sounds
/// are made in the background this returns at once, with a clip that stays pending until the
/// worker has made it (sounds asked for go ahead of those only preloaded).
std::shared_ptr<AudioClip> SynthesizeSound(std::string_view path);
/// Makes every registered sound now, so that nothing is made in the middle of play; one the worker
/// is making is waited for.
void PreloadSounds();
/// The recipe registered under `path`; empty for an unknown path.
SoundRecipe SoundRecipeAt(std::string_view path);
/// From now on sounds are made on first use on a worker thread, never on the caller's (or, with
/// false, on the caller's again).
void MakeSoundsInBackground(bool background = true);
/// MakeSoundsInBackground, and every registered sound not yet asked for is queued for the worker;
/// returns at once.
void PreloadSoundsInBackground();

}  // namespace fw::platform
