#pragma once
// Named events posted by the engine or the game ("event_come_to_foreground" is one).
// Observers are keyed by an owner address so they can be removed when the owner goes.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;
    static NotificationCenter& getInstance();

    // An owner observes a name once: adding it again while it observes changes nothing.
    void addObserver(const void* owner, const std::string& name, Handler handler);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // Calls every observer of the name; observers may add or remove observers meanwhile.
    void postNotification(const std::string& name, Ref* object = nullptr);
    void clear();

private:
    struct Entry {
        const void* owner;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    std::vector<Entry> m_entries;
    int m_posting = 0;
};

}  // namespace engine
