/*
 * Changes an object's name, tag, layer and active flag and keeps its World informed, which indexes
 * objects by name and tag. The recursive setters walk down the transform tree, Path walks up it,
 * and SendMessage offers a message to the components in order.
 */
#include "platform/core/game_object.h"

#include "platform/core/world.h"

namespace fw::platform {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    // Leaves the index while name_ still holds the old name and returns under the new one; SetTag
    // keeps the same order.
    world_.IndexName(*this, false);
    name_ = std::move(name);
    world_.IndexName(*this, true);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    world_.IndexTag(*this, false);
    tag_ = std::move(tag);
    world_.IndexTag(*this, true);
}

void GameObject::SetTagRecursively(const std::string& tag) {
    SetTag(tag);
    for (Transform* c : transform_.children()) c->gameObject().SetTagRecursively(tag);
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    NotePoseChange();
    for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || IsDestroyed()) return;
    activeSelf_ = active;
    world_.OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    world_.Attach(*this, std::move(component));
}

bool GameObject::SendMessage(std::string_view method, std::string_view argument) {
    // Goes by index and reads the size anew each turn, as a handler may add components and so move
    // the vector's storage.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.IsDestroyed()) continue;
        bool handled = false;
        world_.Guard(c, Callback::OnMessage, "OnMessage",
                     [&] { handled = c.OnMessage(method, argument); });
        if (handled) return true;
    }
    return false;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace fw::platform
