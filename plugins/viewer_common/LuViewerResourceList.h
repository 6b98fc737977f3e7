// One list of a viewer's run-time resources: each made for a key (a node, or a pair of nodes such
// as model data and stream map), owned by the list, kept in the order it was made and found by
// its key or its address at once. Releasing a resource costs the same however many the list
// holds, so a viewer that lets go of thousands of them (a group of textures removed) spends time
// in proportion to what it releases.
#pragma once

#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

template <class Resource> class LuViewerResourceList
{
public:
    using Entries = std::list<std::unique_ptr<Resource>>;

    // finish, when given, runs for every resource just before the list destroys it (a viewer whose
    // resources give their device objects back first).
    explicit LuViewerResourceList(std::function<void(Resource &)> finish = nullptr)
        : m_finish(std::move(finish))
    {}
    ~LuViewerResourceList() { Clear(); }
    LuViewerResourceList(const LuViewerResourceList &) = delete;
    LuViewerResourceList &operator=(const LuViewerResourceList &) = delete;

    // The resource made for the key; null when there is none.
    Resource *Find(const void *key, const void *second = nullptr) const
    {
        auto found = m_byKey.find(Key{key, second});
        return found == m_byKey.end() ? nullptr : found->second->get();
    }
    bool Contains(const Resource *resource) const { return m_byAddress.count(resource) != 0; }

    // Appends a resource for a key that has none yet (one that has keeps its resource, and the
    // new one is destroyed); returns the resource the key has now.
    Resource *Add(std::unique_ptr<Resource> resource, const void *key, const void *second = nullptr)
    {
        if (!resource)
            return nullptr;
        const Key k{key, second};
        if (Resource *kept = Find(key, second)) {
            Finish(*resource);
            return kept;
        }
        m_entries.push_back(std::move(resource));
        auto at = std::prev(m_entries.end());
        m_byKey.emplace(k, at);
        m_byAddress.emplace(at->get(), k);
        return at->get();
    }

    // Destroys the resource (or the one made for the key); false when the list does not hold it.
    bool Erase(const Resource *resource)
    {
        auto found = m_byAddress.find(resource);
        if (found == m_byAddress.end())
            return false;
        auto at = m_byKey.at(found->second);
        m_byKey.erase(found->second);
        m_byAddress.erase(found);
        std::unique_ptr<Resource> gone = std::move(*at);
        m_entries.erase(at);
        Finish(*gone);
        return true;
    }
    bool EraseKey(const void *key, const void *second = nullptr)
    {
        return Erase(Find(key, second));
    }
    // Destroys every resource, in the order they were made.
    void Clear()
    {
        m_byKey.clear();
        m_byAddress.clear();
        Entries gone;
        gone.swap(m_entries);
        for (auto &resource : gone)
            Finish(*resource);
    }

    // The resources that pass the test, in order.
    std::vector<Resource *> Matching(const std::function<bool(const Resource &)> &test) const
    {
        std::vector<Resource *> found;
        for (const auto &resource : m_entries)
            if (test(*resource))
                found.push_back(resource.get());
        return found;
    }

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    typename Entries::iterator begin() { return m_entries.begin(); }
    typename Entries::iterator end() { return m_entries.end(); }
    typename Entries::const_iterator begin() const { return m_entries.begin(); }
    typename Entries::const_iterator end() const { return m_entries.end(); }

private:
    using Key = std::pair<const void *, const void *>;
    struct KeyHash
    {
        size_t operator()(const Key &key) const
        {
            const size_t a = std::hash<const void *>()(key.first);
            return a ^ (std::hash<const void *>()(key.second) + 0x9e3779b97f4a7c15ull + (a << 6) +
                        (a >> 2));
        }
    };
    void Finish(Resource &resource)
    {
        if (m_finish)
            m_finish(resource);
    }

    std::function<void(Resource &)> m_finish;
    Entries m_entries;
    std::unordered_map<Key, typename Entries::iterator, KeyHash> m_byKey;
    std::unordered_map<const Resource *, Key> m_byAddress;
};
