/*
 * Checks the geometry of transforms against poses worked out by hand: directions, Euler angles,
 * parenting with and without the world pose, and facing a point. The unrotated axes are right +X,
 * up +Y and forward +Z, and the expected values rest on that. Results are compared through Near,
 * as quaternion arithmetic leaves small rounding errors.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine/base/Log.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    // Each component has to lie within eps by itself; the length of the difference plays no part.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y
                                         << "," << b.z << ")";
}

class TransformTest : public TestWorld {};

}  // namespace

TEST_F(TransformTest, PositiveYawTurnsForwardTowardRight) {
    Transform& t = GameObject::Create("t")->GetTransform();
    t.SetEulerAngles({0, 90, 0});
    // Forward goes from +Z to +X, and right goes from +X to -Z.
    EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t.Right(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.EulerAngles(), {0, 90, 0}));
}

TEST_F(TransformTest, EulerRoundTripsThroughQuaternions) {
    const glm::vec3 cases[] = {{10, 20, 30}, {80, 0, 0}, {0, 270, 45}, {350, 5, 0}};
    for (const auto& e : cases) {
        // Different angles can describe the same rotation, so the angles are not compared. Two
        // rotated axes that agree fix the whole rotation.
        const glm::vec3 back = Transform::ToEuler(Transform::Euler(e));
        EXPECT_TRUE(Near(Transform::Euler(back) * glm::vec3(0, 0, 1), Transform::Euler(e) * glm::vec3(0, 0, 1)));
        EXPECT_TRUE(Near(Transform::Euler(back) * glm::vec3(0, 1, 0), Transform::Euler(e) * glm::vec3(0, 1, 0)));
    }
}

TEST_F(TransformTest, ChildFollowsParentAndKeepsWorldPoseWhenAsked) {
    Transform& parent = GameObject::Create("parent")->GetTransform();
    Transform& child = GameObject::Create("child")->GetTransform();
    child.SetPosition({1, 0, 0});
    parent.SetPosition({0, 0, 5});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2));

    child.SetParent(&parent, true);
    EXPECT_TRUE(Near(child.Position(), {1, 0, 0}));
    // The parent's turn about Y leaves this direction alone, and its scale of 2 does not stretch
    // the step: the child rises by 1.
    parent.Translate({0, 1, 0});
    EXPECT_TRUE(Near(child.Position(), {1, 1, 0}));

    Transform& other = GameObject::Create("other")->GetTransform();
    other.SetLocalPosition({0, 0, 1});
    other.SetParent(&parent, false);
    // (0, 0, 1) scaled by 2 is (0, 0, 2), turned by 90 degrees (2, 0, 0), and added to the parent
    // at (0, 1, 5) gives (2, 1, 5).
    EXPECT_TRUE(Near(other.Position(), {2, 1, 5})) << "local pose kept: forward of a turned, scaled parent";
}

TEST_F(TransformTest, LookAtFacesThePoint) {
    Transform& t = GameObject::Create("t")->GetTransform();
    t.SetPosition({1, 0, 1});
    // The point lies at (0, 0, -5) from the transform, so forward has to turn right round while up
    // stays.
    t.LookAt({1, 0, -4});
    EXPECT_TRUE(Near(t.Forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.Up(), {0, 1, 0}));
}

TEST_F(TransformTest, CannotParentUnderOwnDescendant) {
    Transform& a = GameObject::Create("a")->GetTransform();
    Transform& b = GameObject::Create("b", &a)->GetTransform();
    Log::Capture log;
    a.SetParent(&b);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}
