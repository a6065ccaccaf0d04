#pragma once
// A loading volume of the map streaming: while the truck is inside it, its piece of the world is
// shown. The volume is named after its piece with "Load" added ("BerlinLoad" shows the city piece
// "Map/Cities/Berlin", "A7Load" the road piece "Map/A7"). Only colliders tagged "Player" count.
// The main scene shows every piece while it builds and hides them all on its first frame; from
// then on these volumes show the pieces the truck is in, starting with those it spawns in.

#include <string>

#include "platform/core/component.h"

namespace fw {

class LoadMap final : public platform::ComponentOf<LoadMap> {
  public:
    /// The piece has been shown and not hidden since.
    bool isins = false;
    /// The piece has been hidden and not shown since.
    bool isunl = false;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    /// The piece this volume streams; null (logged once) when the map has none of that name.
    platform::GameObject* Piece();
    bool warned_ = false;
};

}  // namespace fw
