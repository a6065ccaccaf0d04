#pragma once
// The scene's object tree as JSON, for `--dump-scene` and for looking at a run afterwards: every
// object's name, path, active flag, tag, layer and world position, and for widgets their text,
// fill amount, colour and interactable flag.

#include <string>

namespace fw::platform {

class World;

std::string DumpSceneJson(const World& world);

}  // namespace fw::platform
