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
    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    // Takes the new pointer before letting go of the old one, whose release may free
    // whatever still reaches this pointer.
    RefPtr& operator=(RefPtr&& o) noexcept {
        T* old = std::exchange(m_ptr, std::exchange(o.m_ptr, nullptr));
        if (old) old->release();
        return *this;
    }
    void swap(RefPtr& o) noexcept { std::swap(m_ptr, o.m_ptr); }
    friend void swap(RefPtr& a, RefPtr& b) noexcept { a.swap(b); }

    // Hands the pointer over to an empty RefPtr as it is: no count changes, nothing to
    // release. Lists that shift their entries (children closing up) move them this way.
    static void relocate(RefPtr& to, RefPtr& from) noexcept {
        to.m_ptr = from.m_ptr;
        from.m_ptr = nullptr;
    }
    // Hands the pointer out with its reference, leaving this empty; adopt takes such a
    // pointer back into an empty RefPtr. No count changes either way: a sort parks its
    // entries like this.
    T* detach() noexcept { return std::exchange(m_ptr, nullptr); }
    void adopt(T* p) noexcept { m_ptr = p; }
    // Shifts [gap + 1, end) one place down over the empty *gap; the last one ends empty.
    static void closeGap(RefPtr* gap, RefPtr* end) noexcept {
        if (gap == end) return;
        for (; gap + 1 != end; ++gap) gap->m_ptr = gap[1].m_ptr;
        gap->m_ptr = nullptr;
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
