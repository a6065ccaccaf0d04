/*
 * Walks a world's roots depth first and turns each object, with its subtree, into a JSON node. The
 * recursion builds children before attaching them to their parent, and the finished tree is
 * written as one string. Nothing in the world is changed.
 */
#include "platform/ui/scene_dump.h"

#include <nlohmann/json.hpp>

#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace fw::platform {
namespace {

nlohmann::json ColorJson(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

nlohmann::json Describe(const GameObject& o) {
    const Vec3 p = o.transform().position();
    // A layer without a name is written as its number, so "layer" may be a string or an integer.
    const std::string_view layerName = LayerToName(o.layer());
    nlohmann::json node = {
        {"name", o.name()},
        {"path", o.Path()},
        {"active", o.activeSelf()},
        {"activeInHierarchy", o.activeInHierarchy()},
        {"tag", o.tag()},
        {"layer",
         layerName.empty() ? nlohmann::json(o.layer()) : nlohmann::json(std::string(layerName))},
        {"position", {p.x, p.y, p.z}},
    };
    if (const auto* text = o.GetComponent<Text>()) {
        node["text"] = text->text;
        node["color"] = ColorJson(text->color);
    }
    if (const auto* image = o.GetComponent<Image>()) {
        node["fillAmount"] = image->fillAmount();
        node["color"] = ColorJson(image->color);
    }
    if (const auto* selectable = o.GetComponent<Selectable>())
        node["interactable"] = selectable->interactable();
    if (const auto* toggle = o.GetComponent<Toggle>()) node["isOn"] = toggle->isOn();
    if (const auto* slider = o.GetComponent<Slider>()) node["value"] = slider->value();
    nlohmann::json children = nlohmann::json::array();
    for (const Transform* c : o.transform().children())
        children.push_back(Describe(c->gameObject()));
    // A leaf gets no "children" key at all, so readers must accept its absence.
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

}  // namespace

std::string DumpSceneJson(const World& world) {
    nlohmann::json roots = nlohmann::json::array();
    for (const Transform* r : world.roots()) roots.push_back(Describe(r->gameObject()));
    // The inner pair makes an object with one key, "objects", and dump(1) indents by one space per
    // level.
    return nlohmann::json{{"objects", std::move(roots)}}.dump(1);
}

}  // namespace fw::platform
