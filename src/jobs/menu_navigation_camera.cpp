#include "jobs/menu_navigation_camera.h"

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/render/rendering.h"

namespace fw {

void MenuNavigationCamera::Start() {
    auto* camera = gameObject().GetComponent<platform::Camera>();
    if (!camera) {
        platform::LogWarning("{}: the menu map has no camera", gameObject().Path());
        return;
    }
    // The camera's own lighting: the scene's fog and ambient stay as they are for the others.
    camera->lighting.fog = false;
    camera->lighting.ambientLight = bcolor;
    camera->lighting.ambientSkyColor = bcolor;
}

}  // namespace fw
