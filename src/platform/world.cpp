/*
 * Keeps a tree of game objects and takes their components through waking, enabling, starting,
 * frame callbacks and destruction. Components arrive by attaching or cloning; Awaken calls Awake
 * and then Enable, which puts them in the sorted update lists and the start queue. RunStarts has
 * to run before the frame passes, because RunList skips a component that has not started.
 * Destroying runs the last callbacks and marks the objects, but their memory stays until
 * FreeDestroyed, so pointers held by running code remain valid. The shared iterating_ and loading_
 * states decide whether a change takes effect at once or is queued.
 */
#include "platform/world.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/log.h"

namespace fw::platform {

bool ConsumeBaseCallbackFlag();

namespace {
// Each value is a bit position in a component's failed_ mask. It has to stay below 16: the 16-bit
// cast in Guard would turn 1u << 16 into 0, and that failure would be logged every time.
constexpr int kAwake = callback::Awake, kOnEnable = callback::OnEnable, kStart = callback::Start,
              kUpdate = callback::Update, kLateUpdate = callback::LateUpdate,
              kFixedUpdate = callback::FixedUpdate, kOnDisable = callback::OnDisable,
              kOnDestroy = callback::OnDestroy;

bool ComesFirst(const Component* a, const Component* b) {
    const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : false;
}

// Root-to-node sibling indices: comparing two of these gives hierarchy order.
std::vector<int> HierarchyKey(const GameObject& o) {
    // A parent's key is a prefix of its child's, so the parent sorts first: {0} comes before {0,
    // 1}, which comes before {1}. The walk goes upwards, hence the reversal that lets the root's
    // index decide first.
    std::vector<int> key;
    for (const Transform* t = &o.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

// Parents land in `out` before their children, which makes Destroy run its callbacks from the top
// down.
void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

World::World(Kind kind) : kind_(kind) {}

// The world calls no OnDisable or OnDestroy here; components that need them must be destroyed
// before the world is.
World::~World() {
    // Free children before parents does not matter: transforms hold plain pointers only.
    freeComponents_.clear();
    freeObjects_.clear();
    objects_.clear();
}

// Keeps an exception from one component inside its own callback, so the walk over the others goes
// on. The bit in failed_ limits the log to the first failure per component and callback: an Update
// that throws each frame is logged once, yet still called each frame.
void World::Guard(Component& c, int callback, const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        if (!(c.failed_ & (1u << callback))) {
            c.failed_ |= static_cast<std::uint16_t>(1u << callback);
            LogError("{}.{} on '{}' failed: {}", c.TypeName(), what, c.gameObject().Path(), e.what());
        }
    } catch (...) {
        if (!(c.failed_ & (1u << callback))) {
            c.failed_ |= static_cast<std::uint16_t>(1u << callback);
            LogError("{}.{} on '{}' failed", c.TypeName(), what, c.gameObject().Path());
        }
    }
}

GameObject& World::Create(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *owned;
    // The object's slot in objects_, which lets Destroy remove it without a search.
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
    IndexName(o, true);
    IndexTag(o, true);
    // Indexing comes first because IndexName and IndexTag ignore destroyed objects. The returned
    // reference is then valid until FreeDestroyed, since Destroy moves the object to freeObjects_
    // instead of deleting it.
    if (parent && parent->gameObject().IsDestroyed()) Destroy(o);  // goes with its parent
    return o;
}

// Finds the bucket by the current name_, so a rename has to remove the object before name_ changes
// and add it again afterwards. Destroyed objects are skipped because Unindex has already taken
// them out.
void World::IndexName(GameObject& o, bool add) {
    if (o.IsDestroyed()) return;
    auto& bucket = byName_[o.name_];
    if (add)
        bucket.push_back(&o);
    else
        bucket.erase(std::remove(bucket.begin(), bucket.end(), &o), bucket.end());
}

void World::IndexTag(GameObject& o, bool add) {
    if (o.IsDestroyed()) return;
    auto& bucket = byTag_[o.tag_];
    if (add)
        bucket.push_back(&o);
    else
        bucket.erase(std::remove(bucket.begin(), bucket.end(), &o), bucket.end());
}

void World::Attach(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = &object;
    // Growing numbers settle the wake order of components on the same object with equal execution
    // order: the one attached first wakes first.
    c.sequence_ = nextSequence_++;
    object.components_.push_back(std::move(component));
    if (object.IsDestroyed()) {
        c.MarkDestroyed();  // never runs; freed with its object
        return;
    }
    if (kind_ == Kind::Templates) return;
    // During a load the component waits for EndLoad. On an inactive object nothing is queued:
    // OnActiveChanged wakes its components when the object becomes active.
    if (loading_) {
        loadPending_.push_back(&c);
    } else if (object.activeInHierarchy_) {
        Awaken({&c});
    }
}

// Works in two passes, so every Awake of the batch has run before its first OnEnable, and an
// OnEnable can use what other components set up in Awake. The order is execution order, then
// hierarchy, then sequence: orders -10 and 0 wake in that order wherever their objects sit in the
// tree.
void World::Awaken(const std::vector<Component*>& components) {
    std::vector<Component*> order(components.begin(), components.end());
    if (order.size() > 1) {
        std::unordered_map<const GameObject*, std::vector<int>> keys;
        // One key per object, computed before sorting, saves walking up to the root again at each
        // comparison.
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
        // it or deactivated its object. Setting awoken_ before the call keeps a nested Awaken from
        // calling Awake twice.
        if (c->IsDestroyed() || c->awoken_ || !c->owner_->activeInHierarchy_) continue;
        c->awoken_ = true;
        Guard(*c, kAwake, "Awake", [c] { c->Awake(); });
    }
    for (Component* c : order)
        if (c->awoken_ && !c->IsDestroyed() && c->enabled_ && c->owner_->activeInHierarchy_) Enable(*c);
}

// enableCalled_ pairs OnEnable with OnDisable: a second Enable does nothing until Disable has run.
// The flag and the lists are set before the callback, so an OnEnable that disables its own
// component finds a state Disable can undo.
void World::Enable(Component& c) {
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    AddToLists(c);
    // Enabling, disabling and enabling again before the first Start queues the component twice;
    // RunStarts drops the second entry through started_.
    if (!c.started_) startPending_.push_back(&c);
    Guard(c, kOnEnable, "OnEnable", [&c] { c.OnEnable(); });
}

// The component may stay in startPending_. RunStarts skips it while it is disabled, and a later
// Enable queues it again.
void World::Disable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    RemoveFromLists(c);
    Guard(c, kOnDisable, "OnDisable", [&c] { c.OnDisable(); });
}

namespace {
void InsertSorted(std::vector<Component*>& list, Component* c) {
    // Lists may hold nulls while being walked; they are inserted into only when compact.
    auto it = std::upper_bound(list.begin(), list.end(), c, [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    list.insert(it, c);
}
}  // namespace

void World::AddToLists(Component& c) {
    if (c.inUpdateLists_) return;
    c.inUpdateLists_ = true;
    // Inserting now would shift the entries under a running walk and could run one twice. The
    // component joins the lists when the outermost walk ends and calls Compact.
    if (iterating_ > 0) {
        listAdds_.push_back(&c);
        return;
    }
    if (listsDirty_) Compact();  // sorted insertion needs lists without holes
    // The no...Update_ flags are set by RunList after a first call that reached the base callback,
    // so a component enabled again is not put back into that list.
    if (!c.noUpdate_) InsertSorted(updates_, &c);
    if (!c.noLateUpdate_) InsertSorted(lateUpdates_, &c);
    if (!c.noFixedUpdate_) InsertSorted(fixedUpdates_, &c);
}

void World::RemoveFromLists(Component& c) {
    if (!c.inUpdateLists_) return;
    c.inUpdateLists_ = false;
    for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_, &listAdds_}) {
        auto it = std::find(list->begin(), list->end(), &c);
        // Nulling the slot instead of erasing it keeps the indices of a running walk valid.
        if (it != list->end()) *it = nullptr;
    }
    listsDirty_ = true;  // compacted once, before the next walk or insertion
}

void World::Compact() {
    // Nested walks raise iterating_ above 1, so the inner one ends without moving entries under
    // the outer one.
    if (iterating_ > 0) return;
    if (listsDirty_) {
        for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_, &listAdds_})
            list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
        listsDirty_ = false;
    }
    if (!listAdds_.empty()) {
        auto adds = std::move(listAdds_);
        listAdds_.clear();
        for (Component* c : adds) {
            // AddToLists returns early while this flag is set, so it is cleared to let the queued
            // component into the sorted lists. iterating_ is 0 here, so it cannot land in
            // listAdds_ again.
            c->inUpdateLists_ = false;
            AddToLists(*c);
        }
    }
}

// Walks one update list by index. Callbacks may enable, disable or destroy components meanwhile:
// removals leave nulls, additions wait in listAdds_, and the Compact calls on both sides tidy up.
template <typename Fn>
void World::RunList(std::vector<Component*>& list, int callback, const char* what, Fn fn) {
    Compact();
    ++iterating_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        // Drops a flag left over from earlier calls, so the test after the callback judges this
        // call alone.
        ConsumeBaseCallbackFlag();
        Guard(*c, callback, what, [&] { fn(*c); });
        // The slot no longer holds c when the callback disabled its own component; the flag is
        // then left for a later call to settle.
        if (ConsumeBaseCallbackFlag() && list[i] == c) {
            // The component has no such callback: stop calling it.
            if (callback == kUpdate) c->noUpdate_ = true;
            if (callback == kLateUpdate) c->noLateUpdate_ = true;
            if (callback == kFixedUpdate) c->noFixedUpdate_ = true;
            list[i] = nullptr;
            listsDirty_ = true;
        }
    }
    --iterating_;
    Compact();
}

// Repeats until the queue is empty, so components enabled by a Start are started in the same call.
// Each batch is moved out first, because Enable appends to startPending_ while the batch runs.
void World::RunStarts() {
    while (!startPending_.empty()) {
        auto pending = std::move(startPending_);
        startPending_.clear();
        for (Component* c : pending) {
            if (c->IsDestroyed() || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            Guard(*c, kStart, "Start", [c] { c->Start(); });
        }
    }
}

void World::RunFixedUpdate() { RunList(fixedUpdates_, kFixedUpdate, "FixedUpdate", [](Component& c) { c.FixedUpdate(); }); }
void World::RunUpdate() { RunList(updates_, kUpdate, "Update", [](Component& c) { c.Update(); }); }
void World::RunLateUpdate() { RunList(lateUpdates_, kLateUpdate, "LateUpdate", [](Component& c) { c.LateUpdate(); }); }

// A component that is not awake yet needs nothing here: Awaken reads enabled_ when its turn comes.
void World::OnEnabledChanged(Component& c) {
    if (kind_ != Kind::Scene || !c.awoken_) return;
    if (c.enabled_ && c.owner_->activeInHierarchy_)
        Enable(c);
    else
        Disable(c);
}

void World::RefreshActive(GameObject& o, bool parentActive, std::vector<GameObject*>& changed) {
    const bool now = parentActive && o.activeSelf_;
    // Stopping here relies on the stored states being consistent. If a child has activeSelf_
    // false, switching its parent on leaves the child inactive, and nothing below it can have
    // changed.
    if (now == o.activeInHierarchy_) return;  // the subtree below is unchanged too
    o.activeInHierarchy_ = now;
    changed.push_back(&o);
    for (Transform* c : o.transform_.children()) RefreshActive(c->gameObject(), now, changed);
}

// Updates the flags of the whole subtree first and runs callbacks afterwards, so a callback sees
// the final active state of all the objects concerned.
void World::OnActiveChanged(GameObject& object) {
    const Transform* parent = object.transform_.parent();
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    std::vector<GameObject*> changed;
    RefreshActive(object, parentActive, changed);
    if (kind_ != Kind::Scene) return;
    for (GameObject* o : changed) {
        // An earlier callback may have destroyed this object or switched it again, so its present
        // state is read, not the one it had when collected.
        if (o->IsDestroyed()) continue;
        if (o->activeInHierarchy_) {
            std::vector<Component*> asleep;
            // An index survives callbacks that attach components and so reallocate the vector; an
            // iterator would not.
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
                // An object can be switched off and on several times during a load, so the search
                // keeps a component from being queued twice.
                if (loading_) {
                    for (Component* c : asleep)
                        if (std::find(loadPending_.begin(), loadPending_.end(), c) == loadPending_.end())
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

// Expects the new parent to be in place already. roots_ holds exactly the parentless objects, so
// it changes when either side is null; an object that was and stays a root moves to the end.
void World::OnParentChanged(GameObject& object, Transform* oldParent) {
    Transform* self = &object.transform_;
    if (!oldParent) roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
    if (!self->parent()) roots_.push_back(self);
    // An object placed under a parent loses its persistence, and moving it back to the top does
    // not restore it.
    object.persistent_ = object.persistent_ && !self->parent();
    // The active state below may change with the new parent.
    const bool wanted = (self->parent() ? self->parent()->gameObject().activeInHierarchy_ : true) &&
                        object.activeSelf_;
    if (wanted != object.activeInHierarchy_) OnActiveChanged(object);
}

// DestroyNonPersistent looks at roots alone, so a child is made a root before it is marked.
void World::MarkPersistent(GameObject& object) {
    if (object.transform_.parent()) object.transform_.SetParent(nullptr, true);
    object.persistent_ = true;
}

void World::Unindex(GameObject& subtreeRoot) {
    std::vector<GameObject*> all;
    CollectSubtree(subtreeRoot, all);
    for (GameObject* o : all) {
        for (auto* index : {&byName_, &byTag_}) {
            auto it = index->find(index == &byName_ ? o->name_ : o->tag_);
            if (it == index->end()) continue;
            auto& bucket = it->second;
            bucket.erase(std::remove(bucket.begin(), bucket.end(), o), bucket.end());
            // Removing empty buckets keeps names and tags that are no longer used from piling up
            // in the indexes.
            if (bucket.empty()) index->erase(it);
        }
    }
}

// The subtree is collected before anything is detached, and all its objects are marked before the
// first callback. A callback that destroys one of them again therefore returns at once.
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
            // OnDisable comes before OnDestroy, and runs just for components that had their
            // OnEnable. A component that never woke gets neither.
            Disable(c);
            if (c.awoken_) Guard(c, kOnDestroy, "OnDestroy", [&c] { c.OnDestroy(); });
            c.MarkDestroyed();
            if (kind_ == Kind::Scene) c.StopAllTasks();  // after OnDestroy: its tasks end too
        }
    }
    for (GameObject* o : subtree) {
        // Read after the callbacks, which may have destroyed other objects and moved this one.
        // Removal fills the gap with the last entry: taking B from A, B, C, D puts D in slot 1,
        // sets its ownerIndex_ to 1 and shortens the list to A, D, C.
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

// The component stays in its object's list, marked, until FreeDestroyed. Recording the owner tells
// that sweep which lists to look through; an owner recorded twice does no harm, as the second pass
// finds nothing.
void World::Destroy(Component& c) {
    if (c.IsDestroyed()) return;
    Disable(c);
    if (c.awoken_) Guard(c, kOnDestroy, "OnDestroy", [&c] { c.OnDestroy(); });
    c.MarkDestroyed();
    if (kind_ == Kind::Scene) c.StopAllTasks();
    componentOwners_.push_back(c.owner_);
}

// Must not be called from a component callback, since it may delete the component whose code is
// running. The queues are cleared of destroyed components first, while their memory can still be
// read.
void World::FreeDestroyed() {
    auto gone = [](Component* c) { return c->IsDestroyed(); };
    startPending_.erase(std::remove_if(startPending_.begin(), startPending_.end(), gone), startPending_.end());
    loadPending_.erase(std::remove_if(loadPending_.begin(), loadPending_.end(), gone), loadPending_.end());
    for (GameObject* o : componentOwners_) {
        // The owner can still be read here because freeObjects_ is emptied last.
        if (o->IsDestroyed()) continue;  // freed with its object below
        auto& list = o->components_;
        for (auto& c : list)
            if (c && c->IsDestroyed()) freeComponents_.push_back(std::move(c));
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    componentOwners_.clear();
    freeComponents_.clear();
    freeObjects_.clear();
}

void World::DestroyNonPersistent() {
    // Destroy edits roots_, so the loop walks a copy. A root already destroyed by an earlier
    // callback is still in memory, and Destroy returns early for it.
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
    for (const Transform* c : o.transform().children()) node.children.push_back(Snapshot(c->gameObject()));
    return node;
}
}  // namespace

// Copies the tree parents first without waking anything. `map` records which copy belongs to which
// source, and `made` lists the new components, so the caller can fix references and then wake them
// together.
GameObject& World::CloneTree(const GameObject& root, Transform* parent, CloneMap& map,
                             std::vector<Component*>& made) {
    const SourceNode tree = Snapshot(root);
    GameObject* top = nullptr;
    std::function<void(const SourceNode&, Transform*)> copyNode = [&](const SourceNode& node, Transform* under) {
        const GameObject& source = *node.object;
        GameObject& copy = Create(source.name_, under);
        if (!top) top = &copy;
        copy.SetTag(source.tag_);
        copy.layer_ = source.layer_;
        copy.activeSelf_ = source.activeSelf_;
        // Worked out by hand from the parent's state, as no activation callbacks may run on a
        // half-built copy. The parent copy is already complete at this point.
        copy.activeInHierarchy_ = copy.activeSelf_ && (!under || under->gameObject().activeInHierarchy_);
        copy.transform_.localPosition_ = source.transform_.localPosition_;
        copy.transform_.localRotation_ = source.transform_.localRotation_;
        copy.transform_.localScale_ = source.transform_.localScale_;
        map.Add(static_cast<const Object*>(&source), static_cast<Object*>(&copy));
        map.Add(&source.transform_, &copy.transform_);
        for (const auto& c : source.components_) {
            // Destroyed components stay in the list until FreeDestroyed and must not come back to
            // life in the copy.
            if (c->IsDestroyed()) continue;
            std::unique_ptr<Component> clone = c->Clone();
            clone->owner_ = &copy;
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

// Name, placement and references are all settled before Awaken, so an Awake already sees them. The
// placement is applied when both position and rotation are given; otherwise the copy keeps the
// source's local values.
GameObject& World::InstantiateImpl(const GameObject& source, Transform* parent, const Vec3* position,
                                   const Quat* rotation) {
    CloneMap map;
    std::vector<Component*> made;
    GameObject& copy = CloneTree(source, parent, map, made);
    copy.SetName(source.name_ + "(Clone)");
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

bool World::Before(const GameObject& a, const GameObject& b) { return HierarchyKey(a) < HierarchyKey(b); }

// Matches the end of an object's path, inactive objects included: "Cab/Door" finds a Door directly
// under a Cab at any depth, while "/Cab/Door" needs that Cab to be a root. Among several matches
// the first in hierarchy order wins.
GameObject* World::Find(std::string_view path) const {
    const bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    if (path.empty()) return nullptr;
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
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
        // The last part was matched by the index, so the check starts one above it: with three
        // parts k takes the values 1 and 0. Afterwards t is the object of the first part, which
        // the anchored test needs.
        for (std::size_t k = parts.size() - 1; k-- > 0;) {
            t = t->parent();
            if (!t || t->gameObject().name_ != parts[k]) {
                match = false;
                break;
            }
        }
        if (match && anchored && t->parent()) match = false;
        if (match && (!best || Before(*candidate, *best))) best = candidate;
    }
    return best;
}

GameObject& World::Require(std::string_view path) const {
    if (GameObject* o = Find(path)) return *o;
    throw MissingObject("no scene object at \"" + std::string(path) + "\"");
}

// Inactive objects are ignored. The bucket is in no hierarchy order, so all its entries are
// compared to find the first.
GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    GameObject* best = nullptr;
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
    std::sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) { return Before(*a, *b); });
    return out;
}

namespace {
bool Visit(GameObject& o, bool activeOnly, const std::function<bool(GameObject&)>& visit) {
    // Returning true skips this branch but lets the walk go on; false from `visit` ends the whole
    // walk.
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

void World::BeginLoad() { loading_ = true; }

void World::EndLoad() {
    // Cleared before waking, so that components attached or cloned by an Awake wake at once
    // instead of waiting in a queue nobody is about to empty.
    loading_ = false;
    auto pending = std::move(loadPending_);
    loadPending_.clear();
    Awaken(pending);
}

// The list is complete before any callback runs, so callbacks may change the tree. The broadcasts
// test again for destruction, but a component disabled meanwhile is still called.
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
    for (Component* c : AwakeEnabledComponents())
        if (!c->IsDestroyed())
            Guard(*c, callback::OnApplicationPause, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void World::BroadcastApplicationQuit() {
    for (Component* c : AwakeEnabledComponents())
        if (!c->IsDestroyed()) Guard(*c, callback::OnApplicationQuit, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

}  // namespace fw::platform
