#pragma once
// Listener lists keyed by (key, topic) with the bus's dispatch rules: calls in
// registration order; a dispatch calls only the holders present when it began;
// a removal marks the holder at once and takes it out of its list only when
// the outermost dispatch of this registry has ended (the commit).
#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace core::eventbus {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class Key, class Hash = std::hash<Key>, class Eq = std::equal_to<Key>>
class ListenerRegistry {
public:
    using Event = platform::events::Event;
    using Listener = platform::events::Listener;
    using ListenerKey = platform::events::ListenerKey;

    struct ListenerHolder {
        ListenerKey key;
        Listener callback;
        bool isRemoved = false;
    };
    // A deque keeps the holder being called in place while listeners are appended.
    using HolderList = std::deque<ListenerHolder>;

    // False when the same listener is present and not marked removed.
    template <class K>
    bool add(const K& key, std::string_view topic, const ListenerKey& listenerKey, Listener listener) {
        std::shared_ptr<HolderList> list = find(key, topic, true);
        for (const ListenerHolder& h : *list)
            if (!h.isRemoved && h.key == listenerKey) return false;
        list->push_back(ListenerHolder{listenerKey, std::move(listener), false});
        return true;
    }

    template <class K>
    void remove(const K& key, std::string_view topic, const ListenerKey& listenerKey) {
        std::shared_ptr<HolderList> list = find(key, topic, false);
        if (!list) return;
        bool matched = false;
        for (ListenerHolder& h : *list) {
            if (h.key == listenerKey) {
                h.isRemoved = true;
                matched = true;
            }
        }
        if (matched && std::find(_listenersToRemove.begin(), _listenersToRemove.end(), list) == _listenersToRemove.end())
            _listenersToRemove.push_back(std::move(list));
    }

    // Calls the listeners of (key, topic); returns how many were called.
    // A listener that throws ends the dispatch; the depth is restored, the
    // commit waits for the next dispatch.
    template <class K>
    size_t dispatch(const K& key, std::string_view topic, Event& event) {
        size_t called = 0;
        if (std::shared_ptr<HolderList> list = find(key, topic, false)) {
            ++_recursionsCounter;
            struct Depth {
                int& d;
                ~Depth() { --d; }
            } depth{_recursionsCounter};
            const size_t bound = list->size();
            for (size_t i = 0; i < bound; ++i) {
                ListenerHolder& holder = (*list)[i];
                if (holder.isRemoved) continue;
                ++called;
                holder.callback(event);
            }
        }
        if (_recursionsCounter == 0) commit();
        return called;
    }

    void commit() {
        for (const std::shared_ptr<HolderList>& list : _listenersToRemove)
            std::erase_if(*list, [](const ListenerHolder& h) { return h.isRemoved; });
        _listenersToRemove.clear();
    }

    // Drops every list; a dispatch in progress goes on over the list it holds.
    void clear() { _table.clear(); }

    // Holders in the list of (key, topic), marked ones included.
    template <class K>
    size_t listLength(const K& key, std::string_view topic) const {
        auto it = _table.find(key);
        if (it == _table.end()) return 0;
        auto jt = it->second.find(topic);
        return jt == it->second.end() ? 0 : jt->second->size();
    }
    // Holders not marked removed in the list of (key, topic).
    template <class K>
    size_t liveCount(const K& key, std::string_view topic) const {
        auto it = _table.find(key);
        if (it == _table.end()) return 0;
        auto jt = it->second.find(topic);
        if (jt == it->second.end()) return 0;
        return size_t(std::count_if(jt->second->begin(), jt->second->end(), [](const ListenerHolder& h) { return !h.isRemoved; }));
    }
    int depth() const { return _recursionsCounter; }
    bool hasPendingRemovals() const { return !_listenersToRemove.empty(); }

private:
    using TopicTable = std::unordered_map<std::string, std::shared_ptr<HolderList>, TextHash, std::equal_to<>>;

    template <class K>
    std::shared_ptr<HolderList> find(const K& key, std::string_view topic, bool create) {
        auto it = _table.find(key);
        if (it == _table.end()) {
            if (!create) return nullptr;
            it = _table.emplace(Key(key), TopicTable{}).first;
        }
        auto jt = it->second.find(topic);
        if (jt == it->second.end()) {
            if (!create) return nullptr;
            jt = it->second.emplace(std::string(topic), std::make_shared<HolderList>()).first;
        }
        return jt->second;
    }

    std::unordered_map<Key, TopicTable, Hash, Eq> _table;
    std::vector<std::shared_ptr<HolderList>> _listenersToRemove;
    int _recursionsCounter = 0;
};

}  // namespace core::eventbus
