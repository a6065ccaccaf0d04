#pragma once
// The weather's reach beyond its own object: the quality setting switches the shaders of the
// roads the rain wets, and the ground near the view wears its full materials.

namespace fw {

/// Hands the weather's road materials to the quality setting and joins the splat volume and the
/// ground pieces of the main scene; for the running engine.
void AddWeatherHooks();

}  // namespace fw
