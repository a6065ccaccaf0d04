/*
 * Copies the colour of an object's Image to the material of its MeshRenderer, at start and again
 * in each late update, writing only when the colour has changed.
 */
#include "content/ui/mesh_image.h"

#include "platform/core/game_object.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui_widgets.h"

namespace fw {

void MeshImage::Start() {
    Apply();
}

void MeshImage::LateUpdate() {
    Apply();
}

void MeshImage::Apply() {
    const auto* image = gameObject().GetComponent<platform::Image>();
    auto* renderer = gameObject().GetComponent<platform::MeshRenderer>();
    if (!image || !renderer || image->color == shown_) return;
    shown_ = image->color;
    renderer->material().color = shown_;
}

}  // namespace fw
