/*
 * Turns a stored on/off number into the master volume and the state of two indicator objects.
 * setMusic only writes the number; Update reads it back, so a change takes effect at the next
 * Update.
 */
#include "services/music_manager.h"

#include "platform/audio/audio.h"
#include "platform/base/mathf.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"

namespace fw {
namespace {
void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->SetActive(shown);
}
}  // namespace

void MusicManager::Awake() {
    if (!platform::PlainPrefs::HasKey(Prefs::kMusic))
        platform::PlainPrefs::SetInt(Prefs::kMusic, 1);
}

void MusicManager::setMusic(int num) {
    platform::PlainPrefs::SetInt(Prefs::kMusic, num);
}

void MusicManager::Update() {
    const int music = platform::PlainPrefs::GetInt(Prefs::kMusic, 1);
    // Any other stored value leaves the volume and both indicators as they were last set.
    if (music != 0 && music != 1) return;
    // The volume setting stays in charge while the sound is on: the switch only silences it.
    platform::AudioListener::SetVolume(music == 1 ? platform::Clamp01(Prefs::Audio()) : 0.f);
    Show(music_on, music == 1);
    Show(music_off, music == 0);
}

void MusicManager::RemapReferences(const platform::CloneMap& map) {
    music_on = map.Remap(music_on);
    music_off = map.Remap(music_off);
}

}  // namespace fw
