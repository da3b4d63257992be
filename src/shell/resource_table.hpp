// The shell's resources (menus and their items, images, tray icons, line
// readers) by id. Ids are this process's own numbers, counted up from 1 and
// never given out twice, so a closed id stays unknown.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace kestrovane::shell {

using ResourceId = std::uint32_t;

class ResourceTable {
public:
    template <class T>
    ResourceId add(std::shared_ptr<T> resource) {
        const ResourceId id = next_++;
        entries_.emplace(id, Entry{std::type_index(typeid(T)), std::move(resource)});
        return id;
    }

    // Null when no resource of type T has this id.
    template <class T>
    std::shared_ptr<T> get(ResourceId id) const {
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(it->second.resource);
    }

    bool contains(ResourceId id) const { return entries_.contains(id); }

    // Whether there was a resource to close.
    bool close(ResourceId id) { return entries_.erase(id) > 0; }

    // Every resource of type T, in id order.
    template <class T, class F>
    void for_each(F f) const {
        for (const auto& [id, entry] : entries_) {
            if (entry.type == std::type_index(typeid(T))) f(id, *std::static_pointer_cast<T>(entry.resource));
        }
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> resource;
    };
    std::map<ResourceId, Entry> entries_;
    ResourceId next_ = 1;
};

// "There is no {what} with id {id}"
inline std::string no_resource(const char* what, ResourceId id) {
    return std::string("There is no ") + what + " with id " + std::to_string(id);
}

}  // namespace kestrovane::shell
