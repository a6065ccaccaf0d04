#pragma once
// "Demo": a showcase of the renderer until the driving scene exists: a lit landscape, a ring
// road with markings, trees and houses, a truck with its trailer driving round the ring followed
// by the camera, and a dashboard with gauges and the low-fuel warning in both languages.
// Keys: L headlights, P rain, T three hours later, V the other camera.

namespace fw {

/// Adds "Demo" to the game's scenes.
void RegisterDemoScene();

}  // namespace fw
