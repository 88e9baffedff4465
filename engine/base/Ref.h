#pragma once
// Intrusive reference counting. Every engine object derives from Ref; RefPtr holds a
// strong reference. A freshly made object starts with a count of zero and lives as long
// as some RefPtr (or a parent node) holds it.
#include <cstdint>
#include <utility>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++m_refCount; }
    void release() {
        if (--m_refCount == 0) delete this;
    }
    std::uint32_t getReferenceCount() const { return m_refCount; }

private:
    std::uint32_t m_refCount = 0;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_ptr(p) {
        if (m_ptr) m_ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() {
        if (m_ptr) m_ptr->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    operator T*() const { return m_ptr; }
    void reset() { *this = RefPtr(); }

private:
    T* m_ptr = nullptr;
};

// Allocates T, runs its initialiser with the given arguments and returns it, or null when
// the initialiser fails. This is the body of every static create().
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    RefPtr<T> obj(new T());
    if (!obj->init(std::forward<Args>(args)...)) return nullptr;
    return obj;
}

}  // namespace engine
