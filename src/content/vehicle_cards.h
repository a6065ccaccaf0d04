#pragma once
// The market's card pictures, drawn in code: each truck from the side in the paint the catalogue
// shows it in, with its own cab, roof and axles; each trailer with its own body and load. They are
// sprites at the card paths of MarketCatalogue, each drawn on its first load.

namespace fw {

/// Registers a sprite at the card path of every truck and trailer of the market. Idempotent.
void RegisterVehicleCards();

}  // namespace fw
