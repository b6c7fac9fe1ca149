// Points moved up the parents by scale, rotation and offset must land where the world matrix puts
// them, however the parents are turned and stretched.
#include <gtest/gtest.h>

#include "TestWorld.h"

namespace {

using eng::Vec3;

// Uneven scale above a turned child shears it, which one position, rotation and scale can't
// express, so the point has to be carried through the parents one by one.
TEST(TransformPoint, AgreesWithTheWorldMatrixThroughTurnedAndStretchedParents) {
    test::TestWorld w;
    auto* root = w.Create("root");
    root->transform().SetPosition({3, -1, 2});
    root->transform().SetEulerAngles({10, 35, -20});
    root->transform().SetLocalScale({2, 0.5f, 1.5f});
    auto* arm = w.Create("arm", &root->transform());
    arm->transform().SetLocalPosition({0.5f, 2, -1});
    arm->transform().SetLocalEulerAngles({-40, 0, 75});
    arm->transform().SetLocalScale({1, 3, 0.25f});
    auto* hand = w.Create("hand", &arm->transform());
    hand->transform().SetLocalPosition({1, 1, 1});
    hand->transform().SetLocalEulerAngles({0, 90, 5});
    for (const Vec3& p : {Vec3(0), Vec3(1, 0, 0), Vec3(-2, 0.5f, 4)}) {
        // The fourth component of 1 makes the matrix apply its offset too.
        const Vec3 want = Vec3(hand->transform().localToWorldMatrix() * eng::Vec4(p, 1));
        const Vec3 got = hand->transform().TransformPoint(p);
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
        // Undoing a scale of 0.25 magnifies rounding fourfold, hence the looser tolerance.
        const Vec3 back = hand->transform().InverseTransformPoint(got);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
    }
    // A transform's own rotation and scale don't move its origin, so the parent's matrix alone
    // gives its place.
    const Vec3 at = hand->transform().position();
    const Vec3 want = Vec3(arm->transform().localToWorldMatrix() * eng::Vec4(hand->transform().localPosition(), 1));
    EXPECT_NEAR(glm::distance(at, want), 0.f, 1e-4f);
}

}  // namespace
