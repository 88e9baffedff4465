// Strong references: who holds a count after copies, moves and the shifts children lists
// make, and when the object goes.
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

using namespace engine;

namespace {

// Notes its death in a flag the test keeps.
struct Counted : Ref {
    // The flag is written from the destructor, so it must outlive the object; the tests declare
    // flags before the pointers.
    explicit Counted(bool* dead) : dead(dead) {}
    ~Counted() override { *dead = true; }
    bool* dead;
};

TEST(RefPtrTest, MoveAssignTakesTheNewOneBeforeReleasingTheOld) {
    bool oldDead = false, newDead = false;
    RefPtr<Counted> held(new Counted(&oldDead));
    RefPtr<Counted> incoming(new Counted(&newDead));
    // A raw pointer identifies the object without adding to its count.
    Counted* fresh = incoming.get();
    held = std::move(incoming);
    EXPECT_TRUE(oldDead);
    EXPECT_FALSE(newDead);
    EXPECT_EQ(held.get(), fresh);
    // Still one holder: the move passed the count on instead of adding one, and left the source
    // null.
    EXPECT_EQ(fresh->getReferenceCount(), 1u);
    EXPECT_EQ(incoming.get(), nullptr);

    // Moving onto itself keeps the object; copying onto itself keeps the count.
    RefPtr<Counted>& same = held;
    // The alias makes both sides the same pointer. Releasing the old object first would destroy
    // the one being assigned.
    held = std::move(same);
    held = same;
    EXPECT_EQ(held.get(), fresh);
    EXPECT_EQ(fresh->getReferenceCount(), 1u);
    held = nullptr;
    EXPECT_TRUE(newDead);
}

TEST(RefPtrTest, CopiesAndSwapsCountEveryHolder) {
    bool aDead = false, bDead = false;
    RefPtr<Counted> a(new Counted(&aDead)), b(new Counted(&bDead));
    RefPtr<Counted> copy;
    copy = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    Counted* first = a.get();
    // Swapping exchanges pointers only: the first object is now held by b and copy, so its count
    // stays 2.
    swap(a, b);
    EXPECT_EQ(b.get(), first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // Runs right to left, clearing b and then copy, which takes the first object from 2 to 0. The
    // second survives in a.
    copy = b = nullptr;
    EXPECT_TRUE(aDead);
    EXPECT_FALSE(bDead);
}

TEST(RefPtrTest, ClosingAGapShiftsThePointersAndNoCount) {
    std::array<bool, 4> dead{};
    std::array<RefPtr<Counted>, 4> list;
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = RefPtr<Counted>(new Counted(&dead[i]));
    Counted* second = list[2].get();
    Counted* third = list[3].get();
    // Moving out empties slot 1, the gap that closeGap expects at the start of its range. Slots 2
    // and 3 then shift down to 1 and 2, and the last slot is left null.
    RefPtr<Counted> leaving = std::move(list[1]);
    RefPtr<Counted>::closeGap(list.data() + 1, list.data() + list.size());
    EXPECT_EQ(list[1].get(), second);
    EXPECT_EQ(list[2].get(), third);
    EXPECT_EQ(list[3].get(), nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    EXPECT_EQ(third->getReferenceCount(), 1u);
    RefPtr<Counted>::closeGap(list.data() + 3, list.data() + 3);  // an empty range: nothing

    RefPtr<Counted> moved;
    RefPtr<Counted>::relocate(moved, list[2]);
    EXPECT_EQ(moved.get(), third);
    EXPECT_EQ(list[2].get(), nullptr);
    EXPECT_EQ(third->getReferenceCount(), 1u);
    leaving.reset();
    // Only the object taken from slot 1 is gone; the others are still held by the list and by
    // moved.
    EXPECT_EQ(dead, (std::array<bool, 4>{false, true, false, false}));
}

}  // namespace
