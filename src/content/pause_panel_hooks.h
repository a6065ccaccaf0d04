#pragma once
// The pause panel's behaviour joins the main scene's objects: the panel, its settings controls,
// its tab header and its video reward, and the pause button's menu mode. What they need of the
// scene's controller, camera and controls is handed in here, where all of them are known.

namespace fw {

/// Adds the main-scene hooks of the pause panel (once, with the game's other hooks).
void AddPausePanelHooks();

}  // namespace fw
