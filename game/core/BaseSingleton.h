#pragma once
// Holds the one instance of a class, made with its plain constructor on first use and kept
// for the whole run.
template <typename T>
class BaseSingleton {
public:
    static T* getInstance() {
        if (t == nullptr) t = new T();
        return t;
    }

protected:
    BaseSingleton() = default;
    static inline T* t = nullptr;
};
