/*
 * Owns the game objects and drives the life of their components. Components arrive through Attach
 * or cloning, are woken by Awaken, and pass through Enable into the update lists and the start
 * queue. RunStarts and the other Run methods call them through Guard, which contains exceptions.
 * Destroy takes things out of lookups and lists at once but keeps their memory until
 * FreeDestroyed, so raw pointers held by a running walk stay valid. List changes made during a
 * walk wait as null holes and pending additions until Compact applies them.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/base/log.h"

namespace fw::platform {

bool ConsumeBaseCallbackFlag();

namespace {
// Equal orders give false both ways, as a strict ordering for sorting requires.
bool ComesFirst(const Component* a, const Component* b) {
    const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : false;
}

// Root-to-node sibling indices: comparing two of these gives hierarchy order.
std::vector<int> HierarchyKey(const GameObject& o) {
    // The second child of the third root gets {2, 1}. Vectors compare element by element, so {2}
    // comes before {2, 1}, which comes before {3}: parents precede their children.
    std::vector<int> key;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

// Lists a parent before its children, which gives Destroy its callback order.
void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

World::World(Kind kind) : kind_(kind) {}

World::~World() {
    // Free children before parents does not matter: transforms hold plain pointers only.
    freeComponents_.clear();
    freeObjects_.clear();
    objects_.clear();
}

// Runs one callback and swallows what it throws, so a failing component does not stop the others.
// Each component logs the first failure of each callback kind; later ones are silent, though the
// callback is still called.
void World::Guard(Component& c, Callback callback, const char* what,
                  const std::function<void()>& call) {
    static_assert(static_cast<int>(Callback::Other) < 16, "one bit of Component::failed_ each");
    // A callback with enum value 3 uses bit 1 << 3 = 8.
    const auto bit = static_cast<std::uint16_t>(1u << static_cast<unsigned>(callback));
    try {
        call();
    } catch (const std::exception& e) {
        if (!(c.failed_ & bit)) {
            c.failed_ |= bit;
            LogError("{}.{} on '{}' failed: {}", c.TypeName(), what, c.gameObject().Path(),
                     e.what());
        }
    } catch (...) {
        if (!(c.failed_ & bit)) {
            c.failed_ |= bit;
            LogError("{}.{} on '{}' failed", c.TypeName(), what, c.gameObject().Path());
        }
    }
}

GameObject& World::Create(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *owned;
    // Remembering its place in objects_ lets Destroy remove the object without a search.
    o.ownerIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        assert(&parent->gameObject().world() == this && "parent lives in another world");
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        o.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        roots_.push_back(&o.transform_);
    }
    // Indexed before the destroyed-parent check below, because Destroy takes the object out of its
    // buckets and expects to find it there. The returned reference then stays valid until
    // FreeDestroyed.
    IndexName(o, true);
    IndexTag(o, true);
    if (parent && parent->gameObject().IsDestroyed()) Destroy(o);  // goes with its parent
    return o;
}

namespace {
// Buckets are unordered (lookups order their candidates themselves): an object leaves its bucket
// by swapping places with the last.
void BucketAdd(std::vector<GameObject*>& bucket, GameObject* o, std::size_t& slot) {
    slot = bucket.size();
    bucket.push_back(o);
}
template <typename SlotOf>
void BucketRemove(std::vector<GameObject*>& bucket, GameObject* o, std::size_t slot,
                  SlotOf slotOf) {
    assert(slot < bucket.size() && bucket[slot] == o);
    (void)o;
    // Removing a from [a, b, c] moves c into slot 0 and gives [c, b]. The moved object's stored
    // slot must follow, or its own removal would hit the wrong entry.
    if (slot + 1 != bucket.size()) {
        bucket[slot] = bucket.back();
        slotOf(*bucket[slot]) = slot;
    }
    bucket.pop_back();
}
}  // namespace

// The bucket is looked up by the current name, so an object has to be removed before its name
// changes and added after. Destroyed objects are skipped because Unindex has already taken them
// out.
void World::IndexName(GameObject& o, bool add) {
    if (o.IsDestroyed()) return;
    auto& bucket = byName_[o.name_];
    if (add)
        BucketAdd(bucket, &o, o.nameSlot_);
    else
        BucketRemove(bucket, &o, o.nameSlot_,
                     [](GameObject& g) -> std::size_t& { return g.nameSlot_; });
}

void World::IndexTag(GameObject& o, bool add) {
    if (o.IsDestroyed()) return;
    auto& bucket = byTag_[o.tag_];
    if (add)
        BucketAdd(bucket, &o, o.tagSlot_);
    else
        BucketRemove(bucket, &o, o.tagSlot_,
                     [](GameObject& g) -> std::size_t& { return g.tagSlot_; });
}

void World::Attach(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = &object;
    // The sequence number breaks ties in Awaken between components of one object with equal
    // execution order.
    c.sequence_ = nextSequence_++;
    object.components_.push_back(std::move(component));
    if (object.IsDestroyed()) {
        c.MarkDestroyed();  // never runs; freed with its object
        return;
    }
    // Components of a template world are stored but not woken. In a scene, those of an inactive
    // object wait until OnActiveChanged finds them asleep.
    if (kind_ == Kind::Templates) return;
    if (loading_) {
        loadPending_.push_back(&c);
    } else if (object.activeInHierarchy_) {
        Awaken({&c});
    }
}

// Wakes a batch in two passes: each Awake runs before the batch's first OnEnable, so OnEnable can
// rely on its neighbours being awake. The order is execution order, then hierarchy, then
// attachment.
void World::Awaken(const std::vector<Component*>& components) {
    std::vector<Component*> order(components.begin(), components.end());
    if (order.size() > 1) {
        // Keys are built once per object, since each one searches the sibling list at every level
        // up to the root.
        std::unordered_map<const GameObject*, std::vector<int>> keys;
        for (Component* c : order)
            if (!keys.count(c->owner_)) keys[c->owner_] = HierarchyKey(*c->owner_);
        std::stable_sort(order.begin(), order.end(), [&](const Component* a, const Component* b) {
            if (a->ExecutionOrder() != b->ExecutionOrder()) return ComesFirst(a, b);
            if (a->owner_ != b->owner_) return keys[a->owner_] < keys[b->owner_];
            return a->sequence_ < b->sequence_;
        });
    }
    for (Component* c : order) {
        // Tested again for each component, because an earlier Awake may have destroyed it, woken
        // it or deactivated its object.
        if (c->IsDestroyed() || c->awoken_ || !c->owner_->activeInHierarchy_) continue;
        // Set before the call, so a nested Awaken does not run Awake a second time.
        c->awoken_ = true;
        Guard(*c, Callback::Awake, "Awake", [c] { c->Awake(); });
    }
    for (Component* c : order)
        if (c->awoken_ && !c->IsDestroyed() && c->enabled_ && c->owner_->activeInHierarchy_)
            Enable(*c);
}

// enableCalled_ pairs the callbacks: OnEnable does not run again until Disable has run. The lists
// and the start queue are joined before the callback, so a component that disables itself in
// OnEnable leaves them properly.
void World::Enable(Component& c) {
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    AddToLists(c);
    // A component toggled before its Start can be queued twice; RunStarts checks started_ and
    // starts it once.
    if (!c.started_) startPending_.push_back(&c);
    Guard(c, Callback::OnEnable, "OnEnable", [&c] { c.OnEnable(); });
}

void World::Disable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    RemoveFromLists(c);
    Guard(c, Callback::OnDisable, "OnDisable", [&c] { c.OnDisable(); });
}

void World::AddToLists(Component& c) {
    if (c.inUpdateLists_) return;
    c.inUpdateLists_ = true;
    // Joins the lists before their next walk, in one merge with every other addition.
    c.addSlot_ = static_cast<std::uint32_t>(listAdds_.size());
    listAdds_.push_back(&c);
}

void World::RemoveFromLists(Component& c) {
    if (!c.inUpdateLists_) return;
    c.inUpdateLists_ = false;
    // Leaves a null instead of erasing, because RunList may be walking this list by index and an
    // erase would shift the rest. The stored slot makes this a direct access without a search.
    const auto leave = [&c](std::vector<Component*>& list, std::uint32_t& slot) {
        if (slot == Component::kNotListed) return;
        assert(slot < list.size() && list[slot] == &c);
        list[slot] = nullptr;
        slot = Component::kNotListed;
    };
    for (int which = 0; which < kListCount; ++which) leave(lists_[which], c.listSlots_[which]);
    leave(listAdds_, c.addSlot_);
    listsDirty_ = true;  // the holes go before the next walk
}

// Merging additions of order 0 and 3 into a list with orders 0, 0, 5 gives 0, 0, new 0, new 3, 5.
// Null holes are dropped on the way.
void World::MergeAdds(int which, const std::vector<Component*>& adds) {
    // `adds` is sorted by execution order, insertion order kept among equals; each goes after
    // the listed components of its order, as if inserted one by one.
    std::vector<Component*>& list = lists_[which];
    std::vector<Component*>& merged = listScratch_;
    merged.clear();
    merged.reserve(list.size() + adds.size());
    std::size_t at = 0;
    for (Component* c : adds) {
        // The flags are learned in RunList and stay set, so a component that is disabled and
        // enabled again does not return to a list whose callback it lacks.
        const bool wanted = which == kUpdateList       ? !c->noUpdate_
                            : which == kLateUpdateList ? !c->noLateUpdate_
                                                       : !c->noFixedUpdate_;
        if (!wanted) continue;
        const int order = c->ExecutionOrder();
        for (; at < list.size(); ++at) {
            Component* listed = list[at];
            if (!listed) continue;
            // Stops only at a greater order, so listed components of equal order stay ahead of the
            // new one.
            if (listed->ExecutionOrder() > order) break;
            merged.push_back(listed);
        }
        merged.push_back(c);
    }
    for (; at < list.size(); ++at)
        if (list[at]) merged.push_back(list[at]);
    // The old list becomes the scratch buffer, which keeps its capacity for the next merge.
    list.swap(merged);
    // Places have shifted, so each stored slot is rewritten; RemoveFromLists relies on it.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->listSlots_[which] = static_cast<std::uint32_t>(i);
}

void World::Compact() {
    // Waits while any walk is running, since a merge replaces the list under it. With no holes and
    // no additions there is nothing to rebuild, so a quiet frame costs just this test.
    if (iterating_ > 0 || (!listsDirty_ && listAdds_.empty())) return;
    std::vector<Component*> adds;
    adds.reserve(listAdds_.size());
    for (Component* c : listAdds_) {
        if (!c) continue;
        // Cleared together with the queue; a stale slot would make a later RemoveFromLists write
        // into listAdds_ at the wrong place.
        c->addSlot_ = Component::kNotListed;
        adds.push_back(c);
    }
    listAdds_.clear();
    std::stable_sort(adds.begin(), adds.end(), [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    for (int which = 0; which < kListCount; ++which) MergeAdds(which, adds);
    listsDirty_ = false;
}

template <typename Fn>
void World::RunList(int which, Callback callback, const char* what, Fn fn) {
    Compact();
    // A counter rather than a flag, so a walk started inside another does not let Compact run too
    // early. While it is above zero the lists keep their length: removals leave nulls and
    // additions wait in listAdds_. A component enabled during a walk therefore first takes part in
    // a later one.
    ++iterating_;
    std::vector<Component*>& list = lists_[which];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // A component gets no update before its Start has run.
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        // Discards a flag left by earlier calls, so the test after the callback speaks for this
        // call alone.
        ConsumeBaseCallbackFlag();
        Guard(*c, callback, what, [&] { fn(*c); });
        // The slot is compared again because the callback may have disabled its own component,
        // which has already emptied the slot.
        if (ConsumeBaseCallbackFlag() && list[i] == c) {
            // The component has no such callback: stop calling it.
            if (which == kUpdateList) c->noUpdate_ = true;
            if (which == kLateUpdateList) c->noLateUpdate_ = true;
            if (which == kFixedUpdateList) c->noFixedUpdate_ = true;
            list[i] = nullptr;
            c->listSlots_[which] = Component::kNotListed;
            listsDirty_ = true;
        }
    }
    --iterating_;
    Compact();
}

void World::RunStarts() {
    while (!startPending_.empty()) {
        // The queue is moved out because a Start may enable further components and so append to
        // it. The outer loop then starts those in the same call.
        auto pending = std::move(startPending_);
        startPending_.clear();
        for (Component* c : pending) {
            // A component that is inactive now just drops out of the queue; Enable queues it again
            // later because started_ is still false.
            if (c->IsDestroyed() || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            Guard(*c, Callback::Start, "Start", [c] { c->Start(); });
        }
    }
}

void World::RunFixedUpdate() {
    RunList(kFixedUpdateList, Callback::FixedUpdate, "FixedUpdate",
            [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdate() {
    RunList(kUpdateList, Callback::Update, "Update", [](Component& c) { c.Update(); });
}
void World::RunLateUpdate() {
    RunList(kLateUpdateList, Callback::LateUpdate, "LateUpdate",
            [](Component& c) { c.LateUpdate(); });
}

void World::OnEnabledChanged(Component& c) {
    // Before Awake there is nothing to pair up: Awaken reads enabled_ itself when the time comes.
    if (kind_ != Kind::Scene || !c.awoken_) return;
    if (c.enabled_ && c.owner_->activeInHierarchy_)
        Enable(c);
    else
        Disable(c);
}

// Changes flags only and collects the objects affected; callbacks come afterwards, when the whole
// subtree already has its new state.
void World::RefreshActive(GameObject& o, bool parentActive, std::vector<GameObject*>& changed) {
    const bool now = parentActive && o.activeSelf_;
    // A child with activeSelf_ false stays inactive when its parent is activated, so the walk ends
    // there and its descendants are left alone.
    if (now == o.activeInHierarchy_) return;  // the subtree below is unchanged too
    o.activeInHierarchy_ = now;
    changed.push_back(&o);
    for (Transform* c : o.transform_.children()) RefreshActive(c->gameObject(), now, changed);
}

void World::OnActiveChanged(GameObject& object) {
    const Transform* parent = object.transform_.parent();
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    std::vector<GameObject*> changed;
    RefreshActive(object, parentActive, changed);
    if (kind_ != Kind::Scene) return;
    for (GameObject* o : changed) {
        if (o->IsDestroyed()) continue;
        // Reads the current state, not the one collected, because an earlier callback may have
        // switched this object again. Enable and Disable do nothing when the component is already
        // in that state.
        if (o->activeInHierarchy_) {
            std::vector<Component*> asleep;
            // Walks by index and rereads the size, since a callback may add components and make
            // the vector reallocate.
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.IsDestroyed()) continue;
                if (!c.awoken_)
                    asleep.push_back(&c);
                else if (c.enabled_)
                    Enable(c);
            }
            // While a scene is being built its components wake together at the end.
            if (!asleep.empty()) {
                if (loading_) {
                    // A component attached during the load may be queued already, so it is looked
                    // for before being added.
                    for (Component* c : asleep)
                        if (std::find(loadPending_.begin(), loadPending_.end(), c) ==
                            loadPending_.end())
                            loadPending_.push_back(c);
                } else {
                    Awaken(asleep);
                }
            }
        } else {
            for (std::size_t i = 0; i < o->components_.size(); ++i) Disable(*o->components_[i]);
        }
    }
}

// SetParent calls this once the pointers are changed, so the old parent has to be passed in. Null
// means the object was a root and must leave the root list; an object that becomes a root goes
// last.
void World::OnParentChanged(GameObject& object, Transform* oldParent) {
    Transform* self = &object.transform_;
    if (!oldParent) roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
    if (!self->parent()) roots_.push_back(self);
    // Only roots can be persistent, so moving under a parent clears the mark.
    object.persistent_ = object.persistent_ && !self->parent();
    // The active state below may change with the new parent.
    const bool wanted = (self->parent() ? self->parent()->gameObject().activeInHierarchy_ : true) &&
                        object.activeSelf_;
    if (wanted != object.activeInHierarchy_) OnActiveChanged(object);
}

void World::MarkPersistent(GameObject& object) {
    // Detached first, because DestroyNonPersistent looks at the mark on roots alone. The world
    // pose is kept.
    if (object.transform_.parent()) object.transform_.SetParent(nullptr, true);
    object.persistent_ = true;
}

// Has to run before the subtree is marked destroyed, since marked objects are skipped. Emptied
// buckets are erased, so names and tags no longer in use do not pile up in the maps.
void World::Unindex(GameObject& subtreeRoot) {
    std::vector<GameObject*> all;
    CollectSubtree(subtreeRoot, all);
    for (GameObject* o : all) {
        if (o->IsDestroyed()) continue;  // left the indexes when it was destroyed
        if (auto it = byName_.find(o->name_); it != byName_.end()) {
            BucketRemove(it->second, o, o->nameSlot_,
                         [](GameObject& g) -> std::size_t& { return g.nameSlot_; });
            if (it->second.empty()) byName_.erase(it);
        }
        if (auto it = byTag_.find(o->tag_); it != byTag_.end()) {
            BucketRemove(it->second, o, o->tagSlot_,
                         [](GameObject& g) -> std::size_t& { return g.tagSlot_; });
            if (it->second.empty()) byTag_.erase(it);
        }
    }
}

// Takes the whole subtree out in fixed steps: collect, unindex, mark, detach, run callbacks, then
// hand over the memory. Marking precedes the callbacks, so destroying the same subtree again from
// an OnDestroy returns at once and SetParent refuses to move its objects.
void World::Destroy(GameObject& object) {
    if (object.IsDestroyed()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Gone from lookups and handles at once, so code right after Destroy no longer sees it.
    Unindex(object);
    for (GameObject* o : subtree) o->MarkDestroyed();
    Transform* self = &object.transform_;
    if (self->parent())
        self->DetachFromParent();
    else
        roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.IsDestroyed()) continue;
            Disable(c);
            // Only a component that had its Awake gets an OnDestroy.
            if (c.awoken_) Guard(c, Callback::OnDestroy, "OnDestroy", [&c] { c.OnDestroy(); });
            c.MarkDestroyed();
            if (kind_ == Kind::Scene) c.StopAllTasks();  // after OnDestroy: its tasks end too
        }
    }
    // Done after the callbacks, which may create or destroy other objects and so shift places;
    // ownerIndex_ is therefore read here. Removing index 1 of 5 moves the object at index 4 into
    // place 1 and updates its index.
    for (GameObject* o : subtree) {
        const std::size_t at = o->ownerIndex_;
        assert(at < objects_.size() && objects_[at].get() == o);
        freeObjects_.push_back(std::move(objects_[at]));
        if (at + 1 != objects_.size()) {
            objects_[at] = std::move(objects_.back());
            objects_[at]->ownerIndex_ = at;
        }
        objects_.pop_back();
    }
}

void World::Destroy(Component& c) {
    if (c.IsDestroyed()) return;
    Disable(c);
    if (c.awoken_) Guard(c, Callback::OnDestroy, "OnDestroy", [&c] { c.OnDestroy(); });
    c.MarkDestroyed();
    if (kind_ == Kind::Scene) c.StopAllTasks();
    // Notes the owner, so FreeDestroyed visits just the objects that lost a component.
    componentOwners_.push_back(c.owner_);
}

// Ends the grace period for destroyed things, so it must not run inside a callback or walk that
// still uses them. The queues are purged first, as they hold raw pointers to components.
void World::FreeDestroyed() {
    auto gone = [](Component* c) { return c->IsDestroyed(); };
    startPending_.erase(std::remove_if(startPending_.begin(), startPending_.end(), gone),
                        startPending_.end());
    loadPending_.erase(std::remove_if(loadPending_.begin(), loadPending_.end(), gone),
                       loadPending_.end());
    for (GameObject* o : componentOwners_) {
        if (o->IsDestroyed()) continue;  // freed with its object below
        auto& list = o->components_;
        // Moving a pointer out leaves null in the list, which the erase below removes. An owner
        // noted twice has nothing left to give on the second visit.
        for (auto& c : list)
            if (c && c->IsDestroyed()) freeComponents_.push_back(std::move(c));
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    componentOwners_.clear();
    freeComponents_.clear();
    // Objects go last, because the loop above still reads destroyed owners.
    freeObjects_.clear();
}

void World::DestroyNonPersistent() {
    // Works on a copy because Destroy edits roots_. A root destroyed meanwhile by another's
    // OnDestroy is still in memory, and Destroy returns at once for it.
    const auto roots = roots_;
    for (Transform* r : roots)
        if (!r->gameObject().persistent_) Destroy(r->gameObject());
}

namespace {
// The source tree as it stands before copying, so a copy placed inside its own source is not
// copied again.
struct SourceNode {
    const GameObject* object;
    std::vector<SourceNode> children;
};
SourceNode Snapshot(const GameObject& o) {
    SourceNode node{&o, {}};
    for (const Transform* c : o.transform().children())
        node.children.push_back(Snapshot(c->gameObject()));
    return node;
}
}  // namespace

// Copies objects, poses and components but wakes nothing; `map` pairs sources with copies and
// `made` lists the new components for the caller to remap and wake.
GameObject& World::CloneTree(const GameObject& root, Transform* parent, CloneMap& map,
                             std::vector<Component*>& made) {
    const SourceNode tree = Snapshot(root);
    GameObject* top = nullptr;
    std::function<void(const SourceNode&, Transform*)> copyNode = [&](const SourceNode& node,
                                                                      Transform* under) {
        const GameObject& source = *node.object;
        GameObject& copy = Create(source.name_, under);
        if (!top) top = &copy;
        copy.SetTag(source.tag_);
        copy.layer_ = source.layer_;
        copy.activeSelf_ = source.activeSelf_;
        // Set directly rather than through OnActiveChanged: the copy has no components yet that
        // would need a callback.
        copy.activeInHierarchy_ =
            copy.activeSelf_ && (!under || under->gameObject().activeInHierarchy_);
        copy.transform_.localPosition_ = source.transform_.localPosition_;
        copy.transform_.localRotation_ = source.transform_.localRotation_;
        copy.transform_.localScale_ = source.transform_.localScale_;
        map.Add(static_cast<const Object*>(&source), static_cast<Object*>(&copy));
        map.Add(&source.transform_, &copy.transform_);
        for (const auto& c : source.components_) {
            if (c->IsDestroyed()) continue;
            std::unique_ptr<Component> clone = c->Clone();
            clone->owner_ = &copy;
            // Fresh numbers given in source order keep the components' relative wake order.
            clone->sequence_ = nextSequence_++;
            map.Add(static_cast<const Object*>(c.get()), static_cast<Object*>(clone.get()));
            made.push_back(clone.get());
            copy.components_.push_back(std::move(clone));
        }
        for (const SourceNode& child : node.children) copyNode(child, &copy.transform_);
    };
    copyNode(tree, parent);
    return *top;
}

GameObject& World::Instantiate(const GameObject& source, Transform* parent) {
    return InstantiateImpl(source, parent, nullptr, nullptr);
}

GameObject& World::Instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    return InstantiateImpl(source, parent, &position, &rotation);
}

// With null position and rotation the copy keeps the source's local pose under its new parent;
// given values are a world pose.
GameObject& World::InstantiateImpl(const GameObject& source, Transform* parent,
                                   const Vec3* position, const Quat* rotation) {
    CloneMap map;
    std::vector<Component*> made;
    GameObject& copy = CloneTree(source, parent, map, made);
    // Only the top object is renamed: a copy of "Tree" is called "Tree(Clone)", and its children
    // keep their names.
    copy.SetName(source.name_ + "(Clone)");
    // Placed before waking, so Awake already sees the final pose.
    if (position && rotation) copy.transform_.SetPositionAndRotation(*position, *rotation);
    // References inside the copied tree point at the copies before anything wakes.
    for (Component* c : made) c->RemapReferences(map);
    if (kind_ == Kind::Scene) {
        if (loading_)
            loadPending_.insert(loadPending_.end(), made.begin(), made.end());
        else
            Awaken(made);
    }
    return copy;
}

bool World::Before(const GameObject& a, const GameObject& b) {
    return HierarchyKey(a) < HierarchyKey(b);
}

// "A/B" matches a B under an A at any depth, "/A/B" only where A is a root. Inactive objects count
// too, and among several matches the first in hierarchy order wins.
GameObject* World::Find(std::string_view path) const {
    const bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    if (path.empty()) return nullptr;
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        // For "A/B" this takes "A" from 0 to 1, then "B" from 2. With no further slash the length
        // is huge, and substr cuts it at the end of the path.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    auto it = byName_.find(parts.back());
    if (it == byName_.end()) return nullptr;
    GameObject* best = nullptr;
    for (GameObject* candidate : it->second) {
        const Transform* t = &candidate->transform_;
        bool match = true;
        // The last part already matched through the bucket, so this climbs from the one before it:
        // with two parts k starts at 1, and the body sees 0.
        for (std::size_t k = parts.size() - 1; k-- > 0;) {
            t = t->parent();
            if (!t || t->gameObject().name_ != parts[k]) {
                match = false;
                break;
            }
        }
        // After the climb, t stands at the object matching the first part, which an anchored path
        // needs to be a root.
        if (match && anchored && t->parent()) match = false;
        if (match && (!best || Before(*candidate, *best))) best = candidate;
    }
    return best;
}

GameObject& World::Require(std::string_view path) const {
    if (GameObject* o = Find(path)) return *o;
    throw MissingObject("no scene object at \"" + std::string(path) + "\"");
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    GameObject* best = nullptr;
    // A single pass keeping the earliest match, since the bucket itself has no useful order.
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_ && (!best || Before(*o, *best))) best = o;
    return best;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return out;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_) out.push_back(o);
    std::sort(out.begin(), out.end(),
              [](const GameObject* a, const GameObject* b) { return Before(*a, *b); });
    return out;
}

namespace {
// False means stop the whole walk. A skipped inactive object returns true, so its subtree is
// passed over while its siblings are still visited.
bool Visit(GameObject& o, bool activeOnly, const std::function<bool(GameObject&)>& visit) {
    if (activeOnly && !o.activeInHierarchy()) return true;
    if (!visit(o)) return false;
    const auto& children = o.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!Visit(children[i]->gameObject(), activeOnly, visit)) return false;
    return true;
}
}  // namespace

void World::VisitActive(const std::function<bool(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (!Visit(roots_[i]->gameObject(), true, visit)) return;
}

void World::VisitAll(const std::function<bool(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (!Visit(roots_[i]->gameObject(), false, visit)) return;
}

// Until EndLoad, new components queue up instead of waking, so an Awake can find objects that are
// built later in the load.
void World::BeginLoad() {
    loading_ = true;
}

void World::EndLoad() {
    // Cleared first, so components created by an Awake below wake at once instead of landing in a
    // queue that has already been taken.
    loading_ = false;
    auto pending = std::move(loadPending_);
    loadPending_.clear();
    Awaken(pending);
}

// Gathers the targets before any callback runs, so the callbacks may create, move or destroy
// objects without disturbing the walk.
std::vector<Component*> World::AwakeEnabledComponents() const {
    std::vector<Component*> targets;
    VisitActive([&](GameObject& o) {
        for (const auto& c : o.components_)
            if (c->awoken_ && c->enabled_ && !c->IsDestroyed()) targets.push_back(c.get());
        return true;
    });
    return targets;
}

void World::BroadcastApplicationPause(bool paused) {
    // An earlier callback may have destroyed a later target, hence the test in the loop; its
    // memory remains until FreeDestroyed.
    for (Component* c : AwakeEnabledComponents())
        if (!c->IsDestroyed())
            Guard(*c, Callback::OnApplicationPause, "OnApplicationPause",
                  [c, paused] { c->OnApplicationPause(paused); });
}

void World::BroadcastApplicationQuit() {
    for (Component* c : AwakeEnabledComponents())
        if (!c->IsDestroyed())
            Guard(*c, Callback::OnApplicationQuit, "OnApplicationQuit",
                  [c] { c->OnApplicationQuit(); });
}

}  // namespace fw::platform
