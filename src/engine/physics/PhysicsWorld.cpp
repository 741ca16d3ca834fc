/*
 * Simulates colliders and bodies as a flat Box2D world whose x and y are world x and z. A step
 * syncs transforms, shapes and layers into Box2D, runs it or only updates its contacts, writes
 * dynamic bodies back, compares the touching pairs with those of the step before and delivers the
 * differences as callbacks. Queries run the same sync without the layer part. Colliders and bodies
 * sit in two arrays and hold their own index in slot, so a removal that moves the last entry must
 * update that slot. Serials, not pointers, tell one registration from another.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float MIN_EXTENT = 0.005f;      // Box2D needs some area
constexpr float SHAPE_TOLERANCE = 1e-4f;  // below this a footprint counts as unchanged
constexpr float FAR_DISTANCE = 1.0e6f;    // stands in for an infinite ray
constexpr int MAX_FIXTURES = 3;           // a lying capsule: box and two end circles
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
constexpr uint8_t PAIR_TRIGGER = 0;
constexpr uint8_t PAIR_COLLISION = 1;

b2Vec2 Plane(const glm::vec3& v) { return {v.x, v.z}; }

// Box2D angle of the object's local x axis; local z maps to Box2D y, so yaw turns clockwise.
float PlaneAngle(const Transform& t) {
    // A yaw of 90 degrees turns the right vector to (0, 0, -1), and atan2(-1, 0) is a negative
    // quarter turn; WriteBack negates the angle again on the way out. When local x points straight
    // up or down it has no heading in the plane, and 0 is used.
    const glm::vec3 right = t.Right();
    if (right.x * right.x + right.z * right.z < 1e-12f) return 0.0f;
    return std::atan2(right.z, right.x);
}

// Valid only for fixtures made by CreateFixtures, which stores the collider's address in the user
// data.
Collider* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// The range test comes first, because shifting a 32-bit value by a negative count or by 32 and
// more is undefined.
bool MaskHas(uint32_t mask, int layer) { return layer >= 0 && layer < LayerMask::COUNT && ((mask >> layer) & 1u); }

// A collider's footprint in the frame of the body carrying it.
struct Footprint {
    enum Kind : uint8_t { Box, Circle, Stadium };
    b2Vec2 center{0.0f, 0.0f};
    float angle = 0.0f;
    float a = 0.0f;  // box: half x; circle: radius; stadium: half segment along x
    float b = 0.0f;  // box: half z; stadium: radius
    Kind kind = Box;
    bool sensor = false;

    // Sync compares with the footprint the fixtures were built from, so a slow drift adds up: at
    // 0.00004 per sync the third one is off by 0.00012, passes the tolerance and causes a rebuild.
    // Without a tolerance, rounding in child transforms could recreate fixtures, and lose their
    // Box2D contacts, when nothing really changed.
    bool Near(const Footprint& o) const {
        return kind == o.kind && sensor == o.sensor && std::fabs(center.x - o.center.x) < SHAPE_TOLERANCE &&
               std::fabs(center.y - o.center.y) < SHAPE_TOLERANCE && std::fabs(angle - o.angle) < SHAPE_TOLERANCE &&
               std::fabs(a - o.a) < SHAPE_TOLERANCE && std::fabs(b - o.b) < SHAPE_TOLERANCE;
    }
};

float DistanceToFixture(const b2Fixture* fixture, const b2Vec2& point) {
    b2DistanceInput input;
    input.proxyA.Set(fixture->GetShape(), 0);
    input.proxyB.Set(&point, 1, 0.0f);
    input.transformA = fixture->GetBody()->GetTransform();
    input.transformB.SetIdentity();
    // Radii are left out so that a polygon's thin skin does not count; a circle's radius is then
    // taken off by hand. A circle of radius 0.5 whose centre is 2 away gives 1.5, and a point
    // inside either shape gives 0.
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    float d = output.distance;
    if (fixture->GetType() == b2Shape::e_circle) d -= fixture->GetShape()->m_radius;
    return d > 0.0f ? d : 0.0f;
}

}  // namespace

// Holds the Box2D world and also serves as its contact filter, so that the layer matrix and the
// body kinds can decide on each candidate pair.
struct PhysicsWorld::Impl final : b2ContactFilter {
    struct ColliderEntry {
        Collider* collider = nullptr;
        const GameObject* object = nullptr;  // read every sync: kept here to spare a hop
        b2Body* ownBody = nullptr;           // the static body of a collider no Rigidbody carries
        b2Fixture* fixtures[MAX_FIXTURES] = {};
        int fixtureCount = 0;
        Footprint footprint;
        const Transform* parent = nullptr;  // re-parenting may change the body
        glm::vec3 scale{1.0f};              // local scale the footprint was built with
        uint32_t poseVersion = 0;
        uint32_t layerVersion = 0;
        bool shapeDirty = false;
    };
    struct BodyEntry {
        Rigidbody* rigidbody = nullptr;
        b2Body* body = nullptr;
        uint32_t poseVersion = 0;
    };
    // Ordered by serials so that the lists of two steps can be merged. Once a pair has moved to
    // previous its contact pointer may be stale and must not be read. The collider pointers stay
    // usable because Unregister drops the pairs of the collider that leaves.
    struct Pair {
        uint32_t serialA;  // serialA < serialB
        uint32_t serialB;
        uint8_t kind;
        Collider* a;
        Collider* b;
        b2Contact* contact;  // valid until the next world change

        bool SameAs(const Pair& o) const { return serialA == o.serialA && serialB == o.serialB && kind == o.kind; }
        bool operator<(const Pair& o) const {
            if (serialA != o.serialA) return serialA < o.serialA;
            if (serialB != o.serialB) return serialB < o.serialB;
            return kind < o.kind;
        }
    };
    // Holds ids and serials instead of pointers, since a callback may disable or destroy either
    // collider before a later event is delivered. The vectors stay zero for exits and for trigger
    // pairs.
    struct PairEvent {
        ObjectId a, b;
        uint32_t serialA, serialB;
        uint8_t kind;
        bool enter;
        glm::vec2 point{0.0f};
        glm::vec2 normal{0.0f};  // from a toward b
        glm::vec2 velocityA{0.0f}, velocityB{0.0f};
    };
    struct Candidate {
        uint32_t serial;
        float distance;
        Collider* collider;
    };

    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<ColliderEntry> colliders;
    std::vector<BodyEntry> bodies;
    // Starts at 1 because serial 0 marks an unregistered collider.
    uint32_t nextSerial = 1;
    int dynamicBodies = 0;  // non-kinematic Rigidbodies: only they need the solver
    uint32_t layerMasks[LayerMask::COUNT];
    bool matrixDirty = false;
    bool delivering = false;
    std::vector<Pair> previous, current;
    std::vector<PairEvent> events, enterEvents;
    std::vector<Candidate> candidates;

    Impl() {
        std::fill(std::begin(layerMasks), std::end(layerMasks), 0xffffffffu);
        world.SetContactFilter(this);
        // Sleeping bodies skip contact updates; characters stand still inside zones.
        world.SetAllowSleeping(false);
    }

    // Colliders and bodies can outlive the world. A stale serial would make a later Register
    // return at once, and a stale slot would index arrays it does not belong to, so both are
    // reset.
    ~Impl() override {
        for (ColliderEntry& e : colliders) {
            e.collider->serial = 0;
            e.collider->slot = -1;
            e.collider->attached = nullptr;
        }
        for (BodyEntry& be : bodies) be.rigidbody->slot = -1;
    }

    bool LayersCollide(int a, int b) const { return MaskHas(layerMasks[a & 31], b); }

    static bool IsDynamic(const Collider& c) { return c.attached && !c.attached->isKinematic; }

    // Box2D asks this for new pairs and for contacts flagged by Refilter. Parts of one collider do
    // not pair with each other. Once the layers agree, a trigger passes with any partner, while a
    // solid pair needs a dynamic side. That last test matters because kinematic bodies are created
    // as dynamic ones in Box2D, which would let two of them collide.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        const Collider* a = ColliderOf(fixtureA);
        const Collider* b = ColliderOf(fixtureB);
        if (a == b || !LayersCollide(a->contactLayer, b->contactLayer)) return false;
        if (a->isTrigger || b->isTrigger) return true;
        return IsDynamic(*a) || IsDynamic(*b);
    }

    // SetTransform is the one public way to make Box2D look for new pairs at the next step.
    static void RequestNewContacts(b2Body* body) { body->SetTransform(body->GetPosition(), body->GetAngle()); }

    b2Body* BodyOf(const ColliderEntry& e) const {
        const Collider& c = *e.collider;
        return c.attached ? bodies[static_cast<size_t>(c.attached->slot)].body : e.ownBody;
    }

    // Walks from the collider's own object up to the root and takes the first registered body. The
    // slot test skips bodies outside the world, which lets RemoveBody clear the slot and then
    // search for a replacement.
    static Rigidbody* FindBody(const Collider& c) {
        for (const Transform* t = &c.GetTransform(); t; t = t->GetParent())
            if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->slot >= 0) return rb;
        return nullptr;
    }

    // Works in world space first and converts to the body's frame at the end, so child offsets and
    // inherited scale are included. The body must already stand at its current transform, or the
    // offset comes out wrong. Sizes and scales are taken as absolute values, so a mirrored object
    // keeps positive extents.
    static Footprint ComputeFootprint(const Collider& c, const b2Body& body) {
        const Transform& t = c.GetTransform();
        const glm::vec3 s = glm::abs(t.LossyScale());
        const glm::vec3 worldCenter = t.TransformPoint(c.center);
        float worldAngle = PlaneAngle(t);
        Footprint f;
        switch (c.shape) {
            case Collider::Shape::Box: {
                const glm::vec3 size = glm::abs(static_cast<const BoxCollider&>(c).Size());
                f.kind = Footprint::Box;
                // Half extents: a size.x of 2 under a scale of 3 gives 3. The minimum keeps a box
                // with a zero side from collapsing.
                f.a = std::max(size.x * s.x * 0.5f, MIN_EXTENT);
                f.b = std::max(size.z * s.z * 0.5f, MIN_EXTENT);
                break;
            }
            case Collider::Shape::Sphere: {
                const float r = std::fabs(static_cast<const SphereCollider&>(c).Radius());
                f.kind = Footprint::Circle;
                // A sphere stays round under uneven scale by using the largest axis: radius 0.5
                // with scale (1, 4, 2) gives 2, even though y is not in the plane.
                f.a = std::max(r * std::max({s.x, s.y, s.z}), MIN_EXTENT);
                break;
            }
            case Collider::Shape::Capsule: {
                const auto& cap = static_cast<const CapsuleCollider&>(c);
                const float r = std::fabs(cap.Radius());
                const float h = std::fabs(cap.Height());
                float radius = 0.0f, half = 0.0f;
                switch (cap.Direction()) {
                    case CapsuleCollider::Axis::Y: radius = r * std::max(s.x, s.z); break;
                    case CapsuleCollider::Axis::X:
                        radius = r * std::max(s.y, s.z);
                        // The height includes both caps, so the segment between their centres is
                        // shorter: radius 0.5, height 2 and scale 1 give a half segment of 1 - 0.5
                        // = 0.5. A height of 1 gives 0, and the capsule becomes a circle below.
                        half = h * s.x * 0.5f - radius;
                        break;
                    case CapsuleCollider::Axis::Z:
                        radius = r * std::max(s.x, s.y);
                        half = h * s.z * 0.5f - radius;
                        worldAngle += b2_pi * 0.5f;  // local z is a quarter turn from local x
                        break;
                }
                radius = std::max(radius, MIN_EXTENT);
                if (half < MIN_EXTENT) {
                    f.kind = Footprint::Circle;
                    f.a = radius;
                } else {
                    f.kind = Footprint::Stadium;
                    f.a = half;
                    f.b = radius;
                }
                break;
            }
        }
        const b2Transform& xf = body.GetTransform();
        f.center = b2MulT(xf, Plane(worldCenter));
        f.angle = worldAngle - xf.q.GetAngle();
        // Colliders on a kinematic body must make contacts without pushing anything, so they
        // become sensors as well. Whether a pair reports as a trigger or a collision is decided
        // later from isTrigger, not from this flag.
        f.sensor = c.isTrigger || (c.attached && c.attached->isKinematic);
        return f;
    }

    // The footprint must have been computed for the body passed in, as its centre and angle are
    // relative to it. Box2D copies a shape when it creates the fixture, so the local shapes can be
    // reused. Density 1 makes mass follow area; ApplyMass has to run afterwards to bring in the
    // Rigidbody's own mass.
    static void CreateFixtures(ColliderEntry& e, b2Body* body) {
        const Footprint& f = e.footprint;
        b2FixtureDef def;
        def.density = 1.0f;
        def.friction = 0.0f;  // characters slide along walls
        def.restitution = 0.0f;
        def.isSensor = f.sensor;
        def.userData.pointer = reinterpret_cast<uintptr_t>(e.collider);
        e.fixtureCount = 0;
        b2PolygonShape box;
        b2CircleShape circle;
        switch (f.kind) {
            case Footprint::Box:
                box.SetAsBox(f.a, f.b, f.center, f.angle);
                def.shape = &box;
                e.fixtures[e.fixtureCount++] = body->CreateFixture(&def);
                break;
            case Footprint::Circle:
                circle.m_p = f.center;
                circle.m_radius = f.a;
                def.shape = &circle;
                e.fixtures[e.fixtureCount++] = body->CreateFixture(&def);
                break;
            case Footprint::Stadium: {
                box.SetAsBox(f.a, f.b, f.center, f.angle);
                def.shape = &box;
                e.fixtures[e.fixtureCount++] = body->CreateFixture(&def);
                // The segment lies along the footprint's x axis, so the end circles sit at the
                // centre plus and minus this rotated half length. With a half segment of 0.5 at
                // angle 0 they are 0.5 to either side in x.
                const b2Vec2 axis = b2Mul(b2Rot(f.angle), b2Vec2(f.a, 0.0f));
                circle.m_radius = f.b;
                def.shape = &circle;
                circle.m_p = f.center + axis;
                e.fixtures[e.fixtureCount++] = body->CreateFixture(&def);
                circle.m_p = f.center - axis;
                e.fixtures[e.fixtureCount++] = body->CreateFixture(&def);
                break;
            }
        }
    }

    // Box2D destroys a fixture's contacts with it, so contact pointers taken earlier are dead
    // after this. It also recomputes the body's mass, hence the ApplyMass calls that follow a
    // removal.
    static void DestroyFixtures(ColliderEntry& e) {
        for (int i = 0; i < e.fixtureCount; ++i) e.fixtures[i]->GetBody()->DestroyFixture(e.fixtures[i]);
        e.fixtureCount = 0;
    }

    // Box2D derives mass from fixture area and does so again when fixtures change, so this has to
    // be repeated after such a change. Inertia is scaled by the same factor: a 2 by 3 box has mass
    // 6, so a Rigidbody mass of 3 gives k = 0.5 and half the inertia. If either mass is not
    // positive, Box2D's values stay.
    void ApplyMass(const Rigidbody* rb) {
        if (!rb || rb->isKinematic || rb->slot < 0) return;
        b2Body* body = bodies[static_cast<size_t>(rb->slot)].body;
        b2MassData md;
        body->GetMassData(&md);
        if (md.mass <= 0.0f || rb->mass <= 0.0f) return;
        const float k = rb->mass / md.mass;
        md.mass = rb->mass;
        md.I *= k;
        body->SetMassData(&md);
    }

    // Puts the collider's fixtures on the body it belongs to now.
    void Attach(ColliderEntry& e) {
        Collider& c = *e.collider;
        const Transform& t = c.GetTransform();
        b2Body* body;
        if (c.attached) {
            // The static body is no longer needed once a Rigidbody carries the collider. Its
            // fixtures must be destroyed before this point, or the entry would keep pointers into
            // a dead body.
            if (e.ownBody) {
                world.DestroyBody(e.ownBody);
                e.ownBody = nullptr;
            }
            body = bodies[static_cast<size_t>(c.attached->slot)].body;
        } else {
            if (!e.ownBody) {
                b2BodyDef def;
                def.type = b2_staticBody;
                e.ownBody = world.CreateBody(&def);
            }
            body = e.ownBody;
            body->SetTransform(Plane(t.Position()), PlaneAngle(t));
        }
        e.footprint = ComputeFootprint(c, *body);
        CreateFixtures(e, body);
        // Records the state the fixtures were built from, so that the next Sync finds nothing to
        // do.
        e.parent = t.GetParent();
        e.scale = t.LocalScale();
        e.poseVersion = t.PoseVersion();
        e.shapeDirty = false;
        ApplyMass(c.attached);
    }

    // Looks for the carrying body again and moves the fixtures if the body or the parent has
    // changed. The old Box2D body must still exist, because its fixtures are removed here. Both
    // bodies need their mass set again: the new one in Attach, the old one at the end.
    void Rehome(ColliderEntry& e) {
        Collider& c = *e.collider;
        Rigidbody* found = FindBody(c);
        if (found == c.attached && e.fixtureCount > 0 && e.parent == c.GetTransform().GetParent()) return;
        Rigidbody* old = c.attached;
        DestroyFixtures(e);
        c.attached = found;
        Attach(e);
        ApplyMass(old);
    }

    // The dropped pairs produce no exit event. Erasing keeps the rest in order, which the merge in
    // CollectPairs relies on.
    void ForgetPairs(uint32_t serial) {
        std::erase_if(previous, [serial](const Pair& p) { return p.serialA == serial || p.serialB == serial; });
    }

    // Brings fixtures to their transforms and shapes. Layers are refiltered for steps only:
    // queries read the live layer anyway.
    void Sync(bool layers) {
        // A query leaves the flag set, so the next step still picks up the change.
        if (matrixDirty && layers) {
            matrixDirty = false;
            for (ColliderEntry& e : colliders)
                for (int i = 0; i < e.fixtureCount; ++i) e.fixtures[i]->Refilter();
            // One body is enough, because the request is a flag of the whole world and Refilter
            // has already marked the fixtures to look at.
            if (b2Body* any = world.GetBodyList()) RequestNewContacts(any);
        }
        // Bodies move before colliders because footprints are measured in the body's frame. An
        // equal version means the transform has not changed since the last sync or write-back.
        for (BodyEntry& be : bodies) {
            const Transform& t = be.rigidbody->GetTransform();
            if (t.PoseVersion() == be.poseVersion) continue;
            be.poseVersion = t.PoseVersion();
            be.body->SetTransform(Plane(t.Position()), PlaneAngle(t));
        }
        for (ColliderEntry& e : colliders) {
            const GameObject& go = *e.object;
            if (layers && go.LayerVersion() != e.layerVersion) {
                e.layerVersion = go.LayerVersion();
                Collider& c = *e.collider;
                // A layer that was switched away and back needs no work. For a real change,
                // Refilter rechecks the existing contacts and the request lets new ones be found.
                if (c.contactLayer != go.Layer()) {
                    c.contactLayer = go.Layer();
                    for (int i = 0; i < e.fixtureCount; ++i) e.fixtures[i]->Refilter();
                    RequestNewContacts(BodyOf(e));
                }
            }
            const Transform& t = go.GetTransform();
            if (!e.shapeDirty && t.PoseVersion() == e.poseVersion) continue;
            // Reached only by a moved or dirty collider, so a new parent is noticed here once the
            // pose version has changed too.
            if (t.GetParent() != e.parent) {
                Rehome(e);
                continue;
            }
            e.poseVersion = t.PoseVersion();
            Collider& c = *e.collider;
            b2Body* body = BodyOf(e);
            if (!c.attached) body->SetTransform(Plane(t.Position()), PlaneAngle(t));
            // A root object that carries its own body only moved: its footprint is unchanged.
            const bool ownFrame = !c.attached || &c.attached->GetTransform() == &t;
            // The shortcut needs a root object, since a parent's scale could alter the footprint
            // while the local scale stays the same.
            if (!e.shapeDirty && ownFrame && !e.parent && t.LocalScale() == e.scale) continue;
            const Footprint f = ComputeFootprint(c, *body);
            if (!e.shapeDirty && f.Near(e.footprint)) continue;
            DestroyFixtures(e);
            e.footprint = f;
            e.scale = t.LocalScale();
            CreateFixtures(e, body);
            e.shapeDirty = false;
            ApplyMass(c.attached);
        }
    }

    // Copies the solver's result to the dynamic bodies. The object keeps its height, and the
    // velocity gets a y of 0. The transform is written only on a real difference, so a body at
    // rest does not cause needless sync work.
    void WriteBack() {
        for (BodyEntry& be : bodies) {
            Rigidbody& rb = *be.rigidbody;
            if (rb.isKinematic) continue;
            const b2Vec2 v = be.body->GetLinearVelocity();
            rb.velocity = {v.x, 0.0f, v.y};
            Transform& t = rb.GetTransform();
            const b2Vec2 p = be.body->GetPosition();
            const glm::vec3 now = t.Position();
            if (std::fabs(now.x - p.x) > 1e-6f || std::fabs(now.z - p.y) > 1e-6f) t.SetPosition({p.x, now.y, p.y});
            // A body with frozen rotation keeps its full orientation. Otherwise a changed angle is
            // written as pure yaw, which drops any tilt.
            if (!rb.freezeRotation) {
                const float angle = be.body->GetAngle();
                if (std::fabs(angle - PlaneAngle(t)) > 1e-6f)
                    t.SetRotation(glm::angleAxis(-angle, glm::vec3(0.0f, 1.0f, 0.0f)));
            }
            // Marks the pose as already known. Without this the next Sync would take the solver's
            // own movement for a move by the game and push it back with SetTransform.
            be.poseVersion = t.PoseVersion();
        }
    }

    PairEvent MakeEvent(const Pair& p, bool enter) const {
        PairEvent ev;
        ev.a = p.a->GetInstanceId();
        ev.b = p.b->GetInstanceId();
        ev.serialA = p.serialA;
        ev.serialB = p.serialB;
        ev.kind = p.kind;
        ev.enter = enter;
        // Exits stop here because their contact pointer dates from an earlier step and may be
        // dead; trigger callbacks carry no geometry. What follows reads slots and the contact, so
        // nothing may be registered or removed between the step and this point.
        if (!enter || p.kind != PAIR_COLLISION) return ev;
        const b2Body* bodyA = BodyOf(colliders[static_cast<size_t>(p.a->slot)]);
        const b2Body* bodyB = BodyOf(colliders[static_cast<size_t>(p.b->slot)]);
        const b2Vec2 va = bodyA->GetLinearVelocity(), vb = bodyB->GetLinearVelocity();
        ev.velocityA = {va.x, va.y};
        ev.velocityB = {vb.x, vb.y};
        b2WorldManifold wm;
        p.contact->GetWorldManifold(&wm);
        if (p.contact->GetManifold()->pointCount > 0) {
            // Box2D's normal runs from its fixture A to its fixture B, in an order of its own,
            // while the pair is ordered by serial. Where the two disagree the normal is reversed,
            // so that it points from a toward b.
            const bool flipped = ColliderOf(p.contact->GetFixtureA()) != p.a;
            ev.point = {wm.points[0].x, wm.points[0].y};
            ev.normal = flipped ? glm::vec2(-wm.normal.x, -wm.normal.y) : glm::vec2(wm.normal.x, wm.normal.y);
        } else {
            // A sensor contact (kinematic side) has no manifold: use the body centres.
            const b2Vec2 pa = bodyA->GetPosition(), pb = bodyB->GetPosition();
            // Bodies at (0, 0) and (2, 0) give the point (1, 0) and the normal (1, 0). Coinciding
            // centres have no direction, and the normal is then zero.
            ev.point = {(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f};
            const glm::vec2 d(pb.x - pa.x, pb.y - pa.y);
            const float len = glm::length(d);
            ev.normal = len > 1e-6f ? d / len : glm::vec2(0.0f);
        }
        return ev;
    }

    void CollectPairs() {
        current.clear();
        for (b2Contact* k = world.GetContactList(); k; k = k->GetNext()) {
            if (!k->IsTouching() || !k->IsEnabled()) continue;
            Collider* a = ColliderOf(k->GetFixtureA());
            Collider* b = ColliderOf(k->GetFixtureB());
            if (a == b) continue;
            // The older registration becomes a, so a pair has the same key in every step,
            // whichever order Box2D lists its fixtures in.
            if (a->serial > b->serial) std::swap(a, b);
            const uint8_t kind = (a->isTrigger || b->isTrigger) ? PAIR_TRIGGER : PAIR_COLLISION;
            current.push_back({a->serial, b->serial, kind, a, b, k});
        }
        std::sort(current.begin(), current.end());
        // A lying capsule has three fixtures, so two colliders can share several contacts. Sorting
        // has put them side by side, and one is kept to stand for the pair.
        current.erase(
            std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
            current.end());
        events.clear();
        enterEvents.clear();
        size_t i = 0, j = 0;
        // Both lists are sorted, so one pass finds the changes. Previous (1,2), (1,3) against
        // current (1,3), (2,3) gives an exit for (1,2), nothing for (1,3) and an enter for (2,3).
        // A pair whose kind has changed counts as different: it exits as the old kind and enters
        // as the new one.
        while (i < previous.size() || j < current.size()) {
            if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
                events.push_back(MakeEvent(previous[i++], false));
            } else if (i == previous.size() || current[j] < previous[i]) {
                enterEvents.push_back(MakeEvent(current[j++], true));
            } else {
                ++i;
                ++j;
            }
        }
        events.insert(events.end(), enterEvents.begin(), enterEvents.end());
        // Done before delivery, so that a collider unregistered by a callback is removed from the
        // list the next step compares with.
        std::swap(previous, current);
    }

    // The serial test rejects a collider that a callback has disabled and enabled again, since it
    // then has a new serial. The casts rely on the id having come from a collider.
    static Collider* Live(ObjectId id, uint32_t serial) {
        auto* c = static_cast<Collider*>(static_cast<Component*>(Object::Resolve(id)));
        return c && c->serial == serial ? c : nullptr;
    }

    static void SendTrigger(GameObject& go, Collider& other, bool enter) {
        // By index: a callback may add components.
        for (size_t i = 0; i < go.ComponentCount(); ++i) {
            Component* comp = go.ComponentAt(i);
            if (enter) comp->OnTriggerEnter(other);
            else comp->OnTriggerExit(other);
        }
    }

    static void SendCollision(GameObject& go, Collision& collision, bool enter) {
        for (size_t i = 0; i < go.ComponentCount(); ++i) {
            Component* comp = go.ComponentAt(i);
            if (enter) comp->OnCollisionEnter(collision);
            else comp->OnCollisionExit(collision);
        }
    }

    static void DeliverSide(Collider& self, Collider& other, const PairEvent& ev, bool selfIsA) {
        GameObject& go = self.GetGameObject();
        GameObject* bodyObject = self.attached ? &self.attached->GetGameObject() : nullptr;
        // When the collider sits on the body's own object, a second pass would call every
        // component there twice.
        if (bodyObject == &go) bodyObject = nullptr;
        if (ev.kind == PAIR_TRIGGER) {
            SendTrigger(go, other, ev.enter);
            if (bodyObject) SendTrigger(*bodyObject, other, ev.enter);
            return;
        }
        Collision collision;
        collision.collider = &other;
        collision.rigidbody = other.attached;
        const float y = go.GetTransform().Position().y;
        collision.point = {ev.point.x, y, ev.point.y};
        const glm::vec2 n = selfIsA ? ev.normal : -ev.normal;
        collision.normal = {n.x, 0.0f, n.y};
        // The other side's velocity as seen by the receiver: with a moving at (3, 0) and b at
        // rest, a gets (-3, 0) and b gets (3, 0).
        const glm::vec2 rel = selfIsA ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
        collision.relativeVelocity = {rel.x, 0.0f, rel.y};
        SendCollision(go, collision, ev.enter);
        if (bodyObject) SendCollision(*bodyObject, collision, ev.enter);
    }

    void Deliver() {
        // While this is set, a Step called from a callback returns at once; a nested step would
        // replace the events being walked here.
        delivering = true;
        for (size_t i = 0; i < events.size(); ++i) {
            const PairEvent ev = events[i];
            Collider* a = Live(ev.a, ev.serialA);
            Collider* b = Live(ev.b, ev.serialB);
            if (!a || !b) continue;  // disabled or destroyed by an earlier callback
            DeliverSide(*a, *b, ev, true);
            DeliverSide(*b, *a, ev, false);
        }
        delivering = false;
    }

    // Must run whenever a body comes, goes or changes kind, as Step chooses its path by this
    // count.
    void CountDynamicBodies() {
        dynamicBodies = static_cast<int>(std::count_if(bodies.begin(), bodies.end(),
                                                       [](const BodyEntry& be) { return !be.rigidbody->isKinematic; }));
    }

    void Step(float dt) {
        // The negated comparison refuses a NaN time step along with zero and negative ones.
        if (!(dt > 0.0f) || delivering) return;
        Sync(true);
        if (dynamicBodies > 0) {
            world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
            WriteBack();
        } else {
            // Nothing to simulate: only contacts to update. The full step would solve one
            // island (and read the clock several times) per moving body for nothing.
            auto& contacts = const_cast<b2ContactManager&>(world.GetContactManager());
            // New pairs are sought before Collide tests them for touching, so a kinematic body
            // moved into a trigger reports in the same step.
            contacts.FindNewContacts();
            contacts.Collide();
        }
        CollectPairs();
        Deliver();
    }
};

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFrameStep(FrameStep step) {
    if (step == FrameStep::Physics) Step(Engine::Current().GetClock().DeltaTime());
}

void PhysicsWorld::Step(float deltaSeconds) { impl->Step(deltaSeconds); }

void PhysicsWorld::Register(Collider& c) {
    if (c.serial != 0) return;
    // A new serial for each registration puts a re-enabled collider last in callback order and
    // makes its pending events stale.
    c.serial = impl->nextSerial++;
    c.slot = static_cast<int32_t>(impl->colliders.size());
    c.contactLayer = c.GetGameObject().Layer();
    Impl::ColliderEntry entry;
    entry.collider = &c;
    entry.object = &c.GetGameObject();
    entry.layerVersion = c.GetGameObject().LayerVersion();
    impl->colliders.push_back(entry);
    // The body has to be known before Attach, which places the fixtures on it or, if there is
    // none, on a static body of the collider's own.
    c.attached = Impl::FindBody(c);
    impl->Attach(impl->colliders.back());
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.serial == 0) return;
    const size_t slot = static_cast<size_t>(c.slot);
    Impl::ColliderEntry& e = impl->colliders[slot];
    Rigidbody* old = c.attached;
    Impl::DestroyFixtures(e);
    if (e.ownBody) impl->world.DestroyBody(e.ownBody);
    // The last entry fills the gap, so array order is not registration order; sorting goes by
    // serial instead.
    if (slot + 1 != impl->colliders.size()) {
        e = impl->colliders.back();
        e.collider->slot = static_cast<int32_t>(slot);
    }
    impl->colliders.pop_back();
    // Needs the serial, so it comes before the reset below.
    impl->ForgetPairs(c.serial);
    c.serial = 0;
    c.slot = -1;
    c.attached = nullptr;
    impl->ApplyMass(old);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.slot >= 0) return;
    const Transform& t = rb.GetTransform();
    b2BodyDef def;
    // Kinematic bodies are dynamic to Box2D too, because it makes contacts only where at least one
    // body is dynamic; a kinematic body would otherwise miss static triggers. Without velocity or
    // gravity, and with sensor fixtures only, the solver does not move them.
    def.type = b2_dynamicBody;
    def.position = Plane(t.Position());
    def.angle = PlaneAngle(t);
    def.fixedRotation = rb.isKinematic || rb.freezeRotation;
    def.gravityScale = 0.0f;
    if (!rb.isKinematic) def.linearVelocity = Plane(rb.velocity);
    rb.slot = static_cast<int32_t>(impl->bodies.size());
    impl->bodies.push_back({&rb, impl->world.CreateBody(&def), t.PoseVersion()});
    impl->CountDynamicBodies();
    // Colliders below this body now ride it.
    for (Impl::ColliderEntry& e : impl->colliders)
        if (e.collider->GetTransform().IsChildOf(t)) impl->Rehome(e);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.slot < 0) return;
    const size_t slot = static_cast<size_t>(rb.slot);
    b2Body* body = impl->bodies[slot].body;
    // Cleared first so that FindBody passes over this body, and its colliders move to an outer
    // body or become static. The Box2D body is destroyed after that, since Rehome still removes
    // fixtures from it.
    rb.slot = -1;
    for (Impl::ColliderEntry& e : impl->colliders)
        if (e.collider->attached == &rb) impl->Rehome(e);
    impl->world.DestroyBody(body);
    if (slot + 1 != impl->bodies.size()) {
        impl->bodies[slot] = impl->bodies.back();
        impl->bodies[slot].rigidbody->slot = static_cast<int32_t>(slot);
    }
    impl->bodies.pop_back();
    impl->CountDynamicBodies();
}

void PhysicsWorld::OnBodySettingsChanged(Rigidbody& rb) {
    if (rb.slot < 0) return;
    b2Body* body = impl->bodies[static_cast<size_t>(rb.slot)].body;
    // Changing this flag makes Box2D recompute the mass from the densities, so ApplyMass has to
    // come later.
    body->SetFixedRotation(rb.isKinematic || rb.freezeRotation);
    body->SetLinearVelocity(rb.isKinematic ? b2Vec2(0.0f, 0.0f) : Plane(rb.velocity));
    if (rb.isKinematic) body->SetAngularVelocity(0.0f);
    for (Impl::ColliderEntry& e : impl->colliders)
        if (e.collider->attached == &rb) e.shapeDirty = true;  // sensor flags follow the body kind
    impl->ApplyMass(&rb);
    impl->CountDynamicBodies();
}

// Outside the world the stored value is returned. A kinematic body reports zero even when it has a
// stored velocity.
glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    if (rb.slot < 0) return rb.velocity;
    if (rb.isKinematic) return glm::vec3(0.0f);
    const b2Vec2 v = impl->bodies[static_cast<size_t>(rb.slot)].body->GetLinearVelocity();
    return {v.x, 0.0f, v.y};
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const glm::vec3& velocity) {
    // Stored in every case, so a velocity given before registration or while kinematic takes
    // effect once the body is registered and dynamic.
    rb.velocity = {velocity.x, 0.0f, velocity.z};
    if (rb.slot < 0 || rb.isKinematic) return;
    impl->bodies[static_cast<size_t>(rb.slot)].body->SetLinearVelocity(Plane(velocity));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= LayerMask::COUNT || b < 0 || b >= LayerMask::COUNT) return;
    // Both rows are changed to keep the matrix symmetric: turning off layers 3 and 5 clears bit 5
    // in row 3 and bit 3 in row 5.
    if (collide) {
        impl->layerMasks[a] |= 1u << b;
        impl->layerMasks[b] |= 1u << a;
    } else {
        impl->layerMasks[a] &= ~(1u << b);
        impl->layerMasks[b] &= ~(1u << a);
    }
    impl->matrixDirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // The range test is needed here because the inner function wraps its first index with & 31
    // instead of refusing it.
    if (a < 0 || a >= LayerMask::COUNT || b < 0 || b >= LayerMask::COUNT) return false;
    return impl->LayersCollide(a, b);
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= LayerMask::COUNT) return 0;
    return impl->layerMasks[layer];
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity,
                                uint32_t layerMask, QueryTriggers triggers) {
    // The negated comparison also refuses a NaN radius.
    if (!buffer || capacity <= 0 || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
    impl->Sync(false);
    struct Query final : b2QueryCallback {
        Impl* impl;
        b2Vec2 point;
        float radius;
        uint32_t mask;
        bool ignoreTriggers;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider* c = ColliderOf(fixture);
            if (!MaskHas(mask, c->GetGameObject().Layer())) return true;
            if (ignoreTriggers && c->IsTrigger()) return true;
            // Box2D reports fixtures by bounding box, which can reach beyond the circle, so the
            // exact distance decides.
            const float d = DistanceToFixture(fixture, point);
            if (d <= radius) impl->candidates.push_back({c->RegistrationSerial(), d, c});
            return true;
        }
    } query;
    query.impl = impl.get();
    query.point = Plane(center);
    query.radius = radius;
    query.mask = layerMask;
    query.ignoreTriggers = triggers == QueryTriggers::Ignore;
    impl->candidates.clear();
    b2AABB box;
    box.lowerBound = query.point - b2Vec2(radius, radius);
    box.upperBound = query.point + b2Vec2(radius, radius);
    impl->world.QueryAABB(&query, box);
    using Candidate = Impl::Candidate;
    auto& found = impl->candidates;
    // A collider with several fixtures counts once, at its nearest part.
    std::sort(found.begin(), found.end(), [](const Candidate& x, const Candidate& y) {
        return x.serial != y.serial ? x.serial < y.serial : x.distance < y.distance;
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Candidate& x, const Candidate& y) { return x.serial == y.serial; }),
                found.end());
    // With serial 7 found at 0.4 and 0.1 and serial 3 at 0.2, the first sort and the erase leave 3
    // at 0.2 and 7 at 0.1; this sort puts 7 in front.
    std::sort(found.begin(), found.end(), [](const Candidate& x, const Candidate& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.serial < y.serial;
    });
    // The cut comes after sorting, so a short buffer receives the nearest colliders.
    const int count = std::min(capacity, static_cast<int>(found.size()));
    for (int i = 0; i < count; ++i) buffer[i] = found[static_cast<size_t>(i)].collider;
    return count;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                           uint32_t layerMask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length)) return false;
    const glm::vec3 d = direction / length;
    if (d.x * d.x + d.z * d.z < 1e-12f) return false;
    const float reach = std::isfinite(maxDistance) ? maxDistance : FAR_DISTANCE;
    impl->Sync(false);
    struct Cast final : b2RayCastCallback {
        uint32_t mask;
        bool ignoreTriggers;
        Collider* best = nullptr;
        float bestFraction = 1.0f;
        b2Vec2 normal{0.0f, 0.0f};
        float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2& n, float fraction) override {
            Collider* c = ColliderOf(fixture);
            // A return of -1 makes Box2D carry on as if this fixture were not there.
            if (!MaskHas(mask, c->GetGameObject().Layer())) return -1.0f;
            if (ignoreTriggers && c->IsTrigger()) return -1.0f;
            // Box2D does not report hits in order of distance, so the nearest is tracked here;
            // equal fractions go to the older registration.
            if (!best || fraction < bestFraction ||
                (fraction == bestFraction && c->RegistrationSerial() < best->RegistrationSerial())) {
                best = c;
                bestFraction = fraction;
                normal = n;
            }
            // Shortens the ray to this hit, which spares fixtures farther away.
            return fraction;
        }
    } cast;
    cast.mask = layerMask;
    cast.ignoreTriggers = triggers == QueryTriggers::Ignore;
    const b2Vec2 p1 = Plane(origin);
    // Only the ray's plane part is cast, but its fraction also holds in 3-D. Direction (3, 4, 0)
    // becomes (0.6, 0.8, 0); with a reach of 10 the plane segment is 6 long, and a hit 3 along it
    // has fraction 0.5, so the distance is 5 and the point lies 4 above the origin.
    const b2Vec2 p2 = p1 + reach * b2Vec2(d.x, d.z);
    impl->world.RayCast(&cast, p1, p2);
    if (!cast.best) return false;
    if (hit) {
        hit->collider = cast.best;
        hit->distance = cast.bestFraction * reach;
        hit->point = origin + d * hit->distance;
        hit->normal = {cast.normal.x, 0.0f, cast.normal.y};
    }
    return true;
}

void PhysicsWorld::SyncTransforms() { impl->Sync(false); }

void PhysicsWorld::OnShapeChanged(Collider& c) {
    if (c.slot >= 0) impl->colliders[static_cast<size_t>(c.slot)].shapeDirty = true;
}

size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }

size_t PhysicsWorld::BodyCount() const { return impl->bodies.size(); }

// After the swap in CollectPairs, previous holds the pairs of the latest step, less those of
// colliders unregistered since.
size_t PhysicsWorld::TouchingPairCount() const { return impl->previous.size(); }

}  // namespace engine
