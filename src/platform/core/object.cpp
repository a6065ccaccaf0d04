/*
 * Gives every Object a slot and a generation in one registry, and resolves such a pair back to the
 * object. Construction takes a slot and destruction releases it, which is how a stale Ref comes to
 * read as null.
 */
#include "platform/core/object.h"

#include <vector>

namespace fw::platform {

struct ObjectRegistry {
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Entry> entries{Entry{}};  // slot 0 is never used
    std::vector<std::uint32_t> free;

    void Add(Object& o) {
        std::uint32_t slot;
        // Freed slots are reused first, the latest one foremost, so InstanceId values recur.
        if (!free.empty()) {
            slot = free.back();
            free.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(entries.size());
            entries.push_back({});
        }
        entries[slot].object = &o;
        o.slot_ = slot;
        o.generation_ = entries[slot].generation;
    }
    void Remove(Object& o) {
        Entry& e = entries[o.slot_];
        e.object = nullptr;
        // Raised on release, so old handles fail at once: a handle to slot 5, generation 1 no
        // longer matches when the slot's next owner has generation 2.
        if (++e.generation == 0) e.generation = 1;  // 0 marks "never set"
        free.push_back(o.slot_);
    }
    static ObjectRegistry& Get() {
        static ObjectRegistry registry;
        return registry;
    }
};

Object::Object() {
    ObjectRegistry::Get().Add(*this);
}
Object::Object(const Object&) : Object() {}
Object::~Object() {
    ObjectRegistry::Get().Remove(*this);
}

Object* ResolveSlot(std::uint32_t slot, std::uint32_t generation) {
    const auto& entries = ObjectRegistry::Get().entries;
    if (slot >= entries.size()) return nullptr;
    const auto& e = entries[slot];
    return e.generation == generation ? e.object : nullptr;
}

}  // namespace fw::platform
