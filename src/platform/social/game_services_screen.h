#pragma once
// A game services' own screen drawn with the engine's UI: a titled window over everything else in
// the current scene, a list of rows and a close button. It catches every finger while open, so
// nothing behind it is pressed. The local service shows its achievements and leaderboards in it.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace fw::platform {

class World;

class GameServicesScreen final : public ComponentOf<GameServicesScreen> {
  public:
    /// The screen's root object: "GameServicesScreen/Panel/Close" closes it, its rows are
    /// "GameServicesScreen/Panel/Rows/<id>" with the labels "Title", "Detail" and "Status".
    static constexpr const char* kName = "GameServicesScreen";

    struct Row {
        /// The row object's name.
        std::string id;
        std::string title;
        std::string detail;
        /// At the row's right end: a score, "Unlocked" …
        std::string status;
        /// Lit badge and bright texts; a dim row otherwise (a locked achievement).
        bool lit = true;
    };
    struct Content {
        std::string title;
        std::string subtitle;
        std::string close;
        std::vector<Row> rows;
        /// Shown instead of the rows when there are none.
        std::string empty;
    };

    /// Opens the screen in `scene`, replacing one already open there.
    static GameServicesScreen& Open(World& scene, const Content& content);
    /// The screen open in `scene`; null when none is.
    static GameServicesScreen* Find(World& scene);

    /// Closes it (the close button does).
    void Close();
};

}  // namespace fw::platform
