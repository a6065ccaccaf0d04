#pragma once
// The sound switch: the stored "music" (1 on, 0 off) decides the master volume every frame and
// which of the two indicators shows. With the sound on, the volume is the player's volume setting.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace fw {

class MusicManager final : public platform::ComponentOf<MusicManager> {
  public:
    /// Shown while the sound is on / off.
    platform::Ref<platform::GameObject> music_on;
    platform::Ref<platform::GameObject> music_off;

    /// Stores "music" = `num`.
    void setMusic(int num);

    /// Stores "music" = 1 when nothing is stored yet.
    void Awake() override;
    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;
};

}  // namespace fw
