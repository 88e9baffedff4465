// Observers live in one list. While a post is running, removals only mark entries, and
// observers added meanwhile wait for the next post; the list is compacted afterwards.
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return instance;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler) {
    if (!handler) return;
    for (const auto& e : m_entries) {
        if (!e.removed && e.owner == owner && e.name == name) return;
    }
    m_entries.push_back(Entry{owner, name, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (auto& e : m_entries) {
        if (e.owner == owner && e.name == name) e.removed = true;
    }
    if (m_posting == 0) std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
}

void NotificationCenter::removeAllObservers(const void* owner) {
    for (auto& e : m_entries) {
        if (e.owner == owner) e.removed = true;
    }
    if (m_posting == 0) std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++m_posting;
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        if (m_entries[i].removed || m_entries[i].name != name) continue;
        // A copy: the handler may remove itself, and the list may grow, while it runs.
        Handler handler = m_entries[i].handler;
        handler(object);
    }
    if (--m_posting == 0) std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
}

void NotificationCenter::clear() {
    if (m_posting > 0) {
        for (auto& e : m_entries) e.removed = true;
        return;
    }
    m_entries.clear();
}

}  // namespace engine
