// Reference-counted tables of kit objects, keyed by handle id. Ids are never
// reused, so a stale handle finds nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

uint32_t KitNextObjectId();

template <class T>
class KitObjectTable {
public:
    uint32_t Add(std::unique_ptr<T> object)
    {
        uint32_t id = KitNextObjectId();
        entries_[id] = Entry{std::move(object), 1};
        return id;
    }

    T* Find(uint32_t id)
    {
        auto it = entries_.find(id);
        return it == entries_.end() ? nullptr : it->second.object.get();
    }

    void AddRef(uint32_t id)
    {
        auto it = entries_.find(id);
        if (it != entries_.end()) it->second.refs += 1;
    }

    // Drops one reference; frees the object with the last one.
    void Release(uint32_t id)
    {
        auto it = entries_.find(id);
        if (it == entries_.end()) return;
        if (--it->second.refs <= 0) entries_.erase(it);
    }

    int RefCount(uint32_t id) const
    {
        auto it = entries_.find(id);
        return it == entries_.end() ? 0 : it->second.refs;
    }

    size_t Count() const { return entries_.size(); }

    // Frees everything (shut-down), newest first.
    void Clear()
    {
        while (!entries_.empty()) entries_.erase(std::prev(entries_.end()));
    }

private:
    struct Entry {
        std::unique_ptr<T> object;
        int refs = 0;
    };
    std::map<uint32_t, Entry> entries_;
};
