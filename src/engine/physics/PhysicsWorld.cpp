#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using bulletmath::toBt;
using bulletmath::toGlm;

// What a collider looks like and where it sits: relative to its body's frame, or at its
// object's world pose when static.
struct PhysicsColliderKey {
    ColliderShape shape = ColliderShape::Box;
    glm::vec4 dimensions{0.0f};
    glm::vec3 center{0.0f};
    glm::vec3 scale{1.0f};
    // For a body collider this already includes the scaled `center`; for a static one `center` is
    // applied only when the object is placed.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Covers the fields that makeShape reads, so a static object for which they match can be moved
    // without a new Bullet shape.
    bool sameShape(const PhysicsColliderKey& o) const
    {
        return shape == o.shape && dimensions == o.dimensions && scale == o.scale;
    }
    bool operator==(const PhysicsColliderKey& o) const
    {
        return sameShape(o) && center == o.center && position == o.position && rotation == o.rotation;
    }
};

// A body collider's key with what it was made from: the collider, the local poses between it
// and its body, and the scales. The key is made again only when one of these differs.
struct PhysicsColliderMemo {
    // One transform on the way up to the body, with the local pose it had when the key was made.
    struct Hop {
        const Transform* transform = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    const Transform* body = nullptr;  // nullptr: nothing kept
    ColliderShape shape = ColliderShape::Box;
    glm::vec4 dimensions{0.0f};
    glm::vec3 center{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 bodyScale{1.0f};
    std::vector<Hop> hops;  // from the collider's transform up to, not including, the body's
    PhysicsColliderKey key;
};

// The Bullet side of one RigidBody. Bullet keeps plain pointers to shapes, so the record owns the
// compound and its children for as long as the body uses them.
struct PhysicsBodyRecord {
    RigidBody* component = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<Collider*> colliders;  // compound child i; nullptr once destroyed
    // What the compound was built from, parallel to `colliders`. prepareBodies compares both with
    // the seen lists to decide on a rebuild.
    std::vector<PhysicsColliderKey> keys;
    std::vector<Collider*> seenColliders;  // gathered this step
    std::vector<PhysicsColliderKey> seenKeys;
    glm::vec3 builtCenterOfMass{0.0f};  // body frame, scale applied
    bool active = false;
    bool inWorld = false;
    unsigned generation = 0;  // counts rebuilds; joints remake their frames after one
    int depth = 0;
    // If the transform differs from this at the next step, it was moved from outside, and the body
    // is put there.
    glm::vec3 writtenPosition{0.0f};  // the object's pose as physics last left it
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The drags and step length that Bullet's damping was last computed for. A step length is
    // above zero, so the -1 in dampedStep forces the first computation.
    float dampedDrag = -1.0f;
    float dampedAngularDrag = -1.0f;
    float dampedStep = -1.0f;
};

// A static collider's Bullet object and shape, with the key they were last placed from.
struct PhysicsStaticRecord {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    PhysicsColliderKey key;
};

// A joint's constraint together with the inputs it was made from; prepareJoints drops the
// constraint when one of them no longer matches.
struct PhysicsJointRecord {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    // Bullet writes the applied force and torque here through a plain pointer, so the record must
    // not move in memory while the constraint lives.
    btJointFeedback feedback;
    PhysicsBodyRecord* bodyA = nullptr;
    PhysicsBodyRecord* bodyB = nullptr;  // nullptr: the world
    unsigned generationA = 0;
    unsigned generationB = 0;
    RigidBody* connected = nullptr;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{0.0f};
    // The anchor in the frame of body A's centre of mass, kept for the torque shift in
    // checkJoints.
    btVector3 pivotInA{0, 0, 0};
};

namespace {

// Tells colliderOf which record type the object's user pointer leads to.
enum ObjectKind { BodyObject = 1, StaticObject = 2 };  // btCollisionObject user index

glm::mat4 localMatrix(const Transform& t)
{
    // Read from the right: a point is scaled, then turned, then moved.
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

float maxOf(const glm::vec3& v) { return std::max({v.x, v.y, v.z}); }

std::unique_ptr<btCollisionShape> makeShape(const PhysicsColliderKey& key)
{
    // Absolute values keep the extents positive under a mirrored scale or a negative size.
    const glm::vec3 s = glm::abs(key.scale);
    const glm::vec4 d = glm::abs(key.dimensions);
    switch (key.shape) {
    case ColliderShape::Box:
        // Bullet takes half extents: a size of (0.8, 0.3, 0.2) at scale 1 becomes (0.4, 0.15,
        // 0.1).
        return std::make_unique<btBoxShape>(toBt(glm::vec3(d) * s * 0.5f));
    case ColliderShape::Sphere:
        // A sphere cannot be stretched, so the largest of the three scales sets its radius.
        return std::make_unique<btSphereShape>(d.x * maxOf(s));
    case ColliderShape::Capsule: {
        int axis = std::clamp(static_cast<int>(key.dimensions.z), 0, 2);
        // The larger scale of the two axes across the capsule sets its radius, since its section
        // must stay round.
        float radial = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float radius = d.x * radial;
        // Bullet wants only the straight part between the cap centres: radius 0.5 and height 2 at
        // scale 1 give 2 - 2 * 0.5 = 1. A height below the diameter gives 0, which leaves a
        // sphere.
        float straight = std::max(0.0f, d.y * s[axis] - 2.0f * radius);
        if (axis == 0)
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        if (axis == 2)
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        return std::make_unique<btCapsuleShape>(radius, straight);
    }
    case ColliderShape::Cylinder: {
        // The cylinder lies along y, so x and z compete for the radius and y scales the half
        // height.
        float radius = d.x * std::max(s.x, s.z);
        return std::make_unique<btCylinderShape>(btVector3(radius, d.y * s.y * 0.5f, radius));
    }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Bullet damps by (1 - d)^dt per step; this d gives the game-engine factor max(0, 1 - drag dt).
float bulletDamping(float drag, float dt)
{
    float keep = std::max(0.0f, 1.0f - drag * dt);
    // Zero drag, or a negative one, leaves the velocity as it is.
    if (keep >= 1.0f)
        return 0.0f;
    // Solves (1 - d)^dt = keep for d. Drag 0.5 at dt 0.02 keeps 0.99 a step, so d = 1 - 0.99^50,
    // about 0.395. A keep of 0 gives d = 1, a full stop.
    return 1.0f - std::pow(keep, 1.0f / dt);
}

glm::vec3 clampLength(const glm::vec3& v, float maxLength)
{
    float len = glm::length(v);
    // The second test keeps a zero vector from being divided by its length. A negative limit acts
    // as 0.
    if (len > maxLength && len > 0.0f)
        return v * (std::max(maxLength, 0.0f) / len);
    return v;
}

// The rotation that turns +z onto the unit vector `to`.
glm::quat rotationFromZ(const glm::vec3& to)
{
    const glm::vec3 z(0.0f, 0.0f, 1.0f);
    float d = glm::dot(z, to);
    // The two directions already agree, so no turn is needed.
    if (d > 0.999999f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // For opposite directions both 1 + d and the cross product vanish and leave nothing to
    // normalise, so a half turn about x, which is at right angles to z, is given outright.
    if (d < -0.999999f)
        return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    glm::vec3 c = glm::cross(z, to);
    // With w = 1 + cos and the cross product as vector part, normalising gives the half-angle
    // quaternion. For `to` = +x: d = 0 and c = (0, 1, 0), so (1, 0, 1, 0) / sqrt(2), a quarter
    // turn about y.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

int depthOf(const Transform& t)
{
    // Counts the ancestors: 0 for an object without a parent, 1 for its child.
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++depth;
    return depth;
}

// Bullet's world, choosing the solver's residual stop once the step's contacts are known: the
// joints alone settle with the looser one, contacts keep the tighter.
class ContactAwareWorld : public btDiscreteDynamicsWorld {
public:
    // Keeps a reference to the settings, which must therefore outlive the world.
    ContactAwareWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                      btCollisionConfiguration* configuration, const PhysicsSettings& settings)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), settings_(settings)
    {}

protected:
    // Bullet calls this after the collision detection of the same step, so the manifolds already
    // describe the contacts about to be solved.
    void solveConstraints(btContactSolverInfo& solverInfo) override
    {
        solverInfo.m_leastSquaresResidualThreshold =
            anyContact() ? settings_.solverResidualThreshold : settings_.solverResidualThresholdJointsOnly;
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    }

    // Bullet works out each body's next pose here for continuous collision and uses it only for
    // a body with a motion threshold; with none (no body here sets one) all it leaves behind is
    // every body's hit fraction at 1, so that alone is done.
    void createPredictiveContacts(btScalar timeStep) override
    {
        bool sweeps = false;
        for (int i = 0; i < m_nonStaticRigidBodies.size() && !sweeps; ++i)
            sweeps = m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0);
        if (sweeps && getDispatchInfo().m_useContinuous) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
    }

private:
    bool anyContact()
    {
        btDispatcher* d = getDispatcher();
        // Manifolds are checked for points because one can exist while only the bounds overlap and
        // the shapes are still apart.
        for (int i = 0, n = d->getNumManifolds(); i < n; ++i)
            if (d->getManifoldByIndexInternal(i)->getNumContacts() > 0)
                return true;
        return false;
    }

    const PhysicsSettings& settings_;
};

}  // namespace

// Owns the Bullet world, the records and the step itself. Member order matters: the settings feed
// the pool sizes and are referred to by the world, and the world is built on the four members
// before it, so it is destroyed ahead of them.
struct PhysicsWorld::Impl {
    using Pair = std::pair<Collider*, Collider*>;

    PhysicsSettings settings;
    btDefaultCollisionConfiguration configuration{poolSizes(settings)};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    ContactAwareWorld world{&dispatcher, &broadphase, &solver, &configuration, settings};
    btRigidBody fixedBody{0.0f, nullptr, nullptr};  // the world end of joints with no connected body

    glm::vec3 gravity{0.0f, -PhysicsWorld::defaultGravity, 0.0f};
    long steps = 0;
    // Held by pointer so that a record keeps its address as the list grows: components, `ordered`,
    // joint records and Bullet user pointers refer to it.
    std::vector<std::unique_ptr<PhysicsBodyRecord>> bodies;
    std::vector<PhysicsBodyRecord*> ordered;  // parents before children
    std::vector<Collider*> colliders;
    std::vector<PhysicsColliderMemo> colliderMemos;  // colliders[i]'s
    std::vector<std::unique_ptr<PhysicsStaticRecord>> statics;
    std::vector<std::unique_ptr<PhysicsJointRecord>> joints;
    // Filled anew by gatherColliders; ownerOf and bodyOn search it, so they find nothing on an
    // inactive object.
    std::vector<std::pair<const GameObject*, PhysicsBodyRecord*>> activeBodies;  // this step
    // Pairs that touched in the last step, in pairLess order, which the binary search in
    // reportContacts relies on.
    std::vector<Pair> touching;                                                  // sorted
    std::vector<std::pair<Pair, float>> contacts;
    std::vector<Pair> nowTouching;
    std::vector<Pair> begun;
    std::vector<Component*> receivers;                       // of the contact being delivered
    std::vector<std::pair<RigidBody*, RigidBody*>> ignored;  // body pairs that never collide

    // Runs while the members are being initialised and so uses only its argument. Both pools hold
    // at least one entry, whatever the settings say.
    static btDefaultCollisionConstructionInfo poolSizes(const PhysicsSettings& s)
    {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = std::max(1, s.contactManifoldPool);
        info.m_defaultMaxCollisionAlgorithmPoolSize = std::max(1, s.collisionAlgorithmPool);
        return info;
    }

    explicit Impl(const PhysicsSettings& s) : settings(s)
    {
        world.setGravity(toBt(gravity));
        btContactSolverInfo& solverInfo = world.getSolverInfo();
        // At least one pass, even if the setting is zero or negative.
        solverInfo.m_numIterations = std::max(1, settings.solverIterations);
        world.getDispatchInfo().m_useContinuous = settings.sweptBounds;
        // Static objects sleep, so only moving bodies have their bounds updated each step;
        // a static object that moves is updated where it is placed.
        world.setForceUpdateAllAabbs(false);
    }
    // The records are destroyed before the world, so their objects must be taken out of it first.
    ~Impl() { clear(); }

    // std::less gives a total order even for unrelated pointers, which a plain < does not promise.
    static bool pairLess(const Pair& a, const Pair& b)
    {
        std::less<Collider*> less;
        if (a.first != b.first)
            return less(a.first, b.first);
        return less(a.second, b.second);
    }

    // Empties the world and cuts the components loose. Joints go before bodies, since constraints
    // refer to them. A collider or joint that outlives the world then finds world_ null, and its
    // leaveWorld() makes no call.
    void clear()
    {
        for (auto& j : joints) {
            dropConstraint(*j);
            j->joint->record_ = nullptr;
            j->joint->world_ = nullptr;
        }
        joints.clear();
        for (auto& b : bodies) {
            if (b->inWorld)
                world.removeRigidBody(b->body.get());
            b->component->record_ = nullptr;
            b->component->body_ = nullptr;
            b->component->world_ = nullptr;
        }
        bodies.clear();
        ordered.clear();
        activeBodies.clear();
        for (Collider* c : colliders) {
            dropStatic(c);
            c->attached_ = nullptr;
            c->world_ = nullptr;
        }
        colliders.clear();
        colliderMemos.clear();
        touching.clear();
    }

    // ---- registration

    // Bullet clears a pair's ignore flag when a joint between them goes, so it is checked
    // before every step. Bullet keeps every flag set as an entry of a list, duplicates too, and
    // searches that list for every pair it meets: a flag is set only where it is missing.
    void applyIgnored()
    {
        // Each Bullet body keeps its own list, so the flag is set in both directions.
        for (auto& [a, b] : ignored) {
            btRigidBody* ba = a->body_;
            btRigidBody* bb = b->body_;
            // A body that has not been through its first step has no Bullet object yet; the pair
            // stays listed and is tried again at the next step.
            if (!ba || !bb)
                continue;
            // True means the two may still collide, so the flag is missing on this side.
            if (ba->checkCollideWithOverride(bb))
                ba->setIgnoreCollisionCheck(bb, true);
            if (bb->checkCollideWithOverride(ba))
                bb->setIgnoreCollisionCheck(ba, true);
        }
    }

    // Releases what refers to the body before the body itself: ignored pairs, joints, colliders,
    // the Bullet world, and last the record, which the earlier parts are compared against.
    void removeBody(RigidBody* rb)
    {
        // Done even without a record, since the list holds plain component pointers that must not
        // outlast the component.
        ignored.erase(std::remove_if(ignored.begin(), ignored.end(),
                                     [rb](const auto& p) { return p.first == rb || p.second == rb; }),
                      ignored.end());
        PhysicsBodyRecord* r = rb->record_;
        if (!r)
            return;
        for (auto& j : joints) {
            // The constraint must go while the Bullet body still exists. The joint's record stays,
            // so prepareJoints can make a new constraint later.
            if (j->bodyA == r || j->bodyB == r)
                dropConstraint(*j);
            if (j->joint->connectedBody_ == rb)
                j->joint->connectedBody_ = nullptr;  // now held by the world, as game engines do
        }
        for (Collider* c : colliders)
            if (c->attached_ == rb) {
                // The next step finds the collider another body or makes it static. Its touching
                // pairs are dropped, so a contact that goes on is reported as a new one.
                c->attached_ = nullptr;
                forgetPairs(c);
            }
        if (r->inWorld)
            world.removeRigidBody(r->body.get());
        if (r->body) {
            // Saves the last velocities in the component, from which rebuild() starts a newly made
            // body.
            rb->velocity_ = toGlm(r->body->getLinearVelocity());
            rb->angularVelocity_ = toGlm(r->body->getAngularVelocity());
        }
        rb->record_ = nullptr;
        rb->body_ = nullptr;
        ordered.erase(std::remove(ordered.begin(), ordered.end(), r), ordered.end());
        activeBodies.erase(
            std::remove_if(activeBodies.begin(), activeBodies.end(), [r](const auto& e) { return e.second == r; }),
            activeBodies.end());
        // Frees the record and with it the Bullet body and its shapes, so `r` must not be used
        // after this.
        bodies.erase(std::remove_if(bodies.begin(), bodies.end(), [r](const auto& b) { return b.get() == r; }),
                     bodies.end());
    }

    void removeCollider(Collider* c)
    {
        // The slot is set to null, not erased, because its index must go on matching the
        // compound's child index, which colliderOf uses. The null also makes the list differ from
        // the next gathered one, and that starts the rebuild.
        for (auto& b : bodies)
            for (Collider*& x : b->colliders)
                if (x == c)
                    x = nullptr;  // the body rebuilds without it at the next step
        dropStatic(c);
        forgetPairs(c);
        c->attached_ = nullptr;
        // Walking backwards keeps the remaining indices valid after an erase. The memo goes with
        // its collider, since the two lists are matched by index.
        for (size_t i = colliders.size(); i-- > 0;)
            if (colliders[i] == c) {
                colliders.erase(colliders.begin() + static_cast<std::ptrdiff_t>(i));
                colliderMemos.erase(colliderMemos.begin() + static_cast<std::ptrdiff_t>(i));
            }
    }

    void removeJoint(Joint* j)
    {
        PhysicsJointRecord* r = j->record_;
        // No record means the joint was never added or has already been removed.
        if (!r)
            return;
        dropConstraint(*r);
        j->record_ = nullptr;
        joints.erase(std::remove_if(joints.begin(), joints.end(), [r](const auto& x) { return x.get() == r; }),
                     joints.end());
    }

    // A pair missing from `touching` counts as new, so a contact that is still there is reported
    // again. Erasing leaves the rest in sorted order.
    void forgetPairs(Collider* c)
    {
        touching.erase(std::remove_if(touching.begin(), touching.end(),
                                      [c](const Pair& p) { return p.first == c || p.second == c; }),
                       touching.end());
    }

    // ---- building

    PhysicsBodyRecord* ownerOf(const Transform& t) const
    {
        // Starts at the object itself and climbs, so the nearest active body wins: a rotor's disc
        // goes to the rotor's body, not to the helicopter above it. nullptr means the collider is
        // static.
        for (const Transform* x = &t; x; x = x->parent())
            for (const auto& [object, record] : activeBodies)
                if (object == &x->gameObject())
                    return record;
        return nullptr;
    }

    // Looks at this object only and not up the parents, because a joint belongs to the body on its
    // own object.
    PhysicsBodyRecord* bodyOn(const GameObject& object) const
    {
        for (const auto& [o, record] : activeBodies)
            if (o == &object)
                return record;
        return nullptr;
    }

    // Describes the collider in its body's frame. The body's transform must be the collider's own
    // or one above it, as ownerOf finds it, or the climb would run past the root.
    static PhysicsColliderKey bodyKey(const Collider& c, const PhysicsBodyRecord& owner)
    {
        PhysicsColliderKey k;
        k.shape = c.shape_;
        k.dimensions = c.dimensions_;
        k.center = c.center_;
        const Transform& t = c.transform();
        const Transform& b = owner.component->transform();
        k.scale = t.lossyScale();
        if (&t == &b) {
            // On the body's own object only the scale matters: centre (0.1, 0, 0) at scale 2 gives
            // (0.2, 0, 0), and the rotation stays the identity.
            k.position = k.scale * k.center;
            return k;
        }
        // Only the local poses between the collider and its body count, so moving the body
        // does not change the key.
        glm::mat4 m(1.0f);
        glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
        for (const Transform* x = &t; x != &b; x = x->parent()) {
            // Each step up puts the parent's local pose in front. A child at (-0.55, 0.05, 0)
            // turned 90 degrees about z, at scale 1 and with centre 0, ends with that same
            // position and turn.
            m = localMatrix(*x) * m;
            r = x->localRotation() * r;
        }
        // The climb stops below the body, so the body's own scale is still to be applied. Its
        // position and rotation are left out.
        m = glm::scale(glm::mat4(1.0f), b.lossyScale()) * m;
        k.position = glm::vec3(m * glm::vec4(k.center, 1.0f));
        k.rotation = glm::normalize(r);
        return k;
    }

    // bodyKey(c, owner), made again only when what it depends on has changed.
    static const PhysicsColliderKey& keptBodyKey(const Collider& c, const PhysicsBodyRecord& owner,
                                                 PhysicsColliderMemo& memo)
    {
        const Transform& t = c.transform();
        const Transform& b = owner.component->transform();
        // The cheap comparisons come first; the climb through the parents is made only if they all
        // hold.
        bool same = memo.body == &b && memo.shape == c.shape_ && memo.dimensions == c.dimensions_ &&
                    memo.center == c.center_ && memo.scale == t.lossyScale() && memo.bodyScale == b.lossyScale();
        if (same) {
            size_t i = 0;
            for (const Transform* x = &t; x != &b; x = x->parent(), ++i) {
                // The path is now longer than the kept one, or it no longer reaches the body.
                if (i == memo.hops.size() || !x) {
                    same = false;
                    break;
                }
                const PhysicsColliderMemo::Hop& hop = memo.hops[i];
                // Comparing the transform itself catches a new parent even when the local poses
                // happen to be equal.
                if (hop.transform != x || hop.position != x->localPosition() || hop.rotation != x->localRotation() ||
                    hop.scale != x->localScale()) {
                    same = false;
                    break;
                }
            }
            // Fewer hops than kept means that a parent between collider and body has gone, so the
            // key is made again.
            if (same && i == memo.hops.size())
                return memo.key;
        }
        memo.key = bodyKey(c, owner);
        memo.body = &b;
        memo.shape = c.shape_;
        memo.dimensions = c.dimensions_;
        memo.center = c.center_;
        memo.scale = t.lossyScale();
        memo.bodyScale = b.lossyScale();
        memo.hops.clear();
        // The order, from the collider upwards, must match the comparing climb above.
        for (const Transform* x = &t; x && x != &b; x = x->parent())
            memo.hops.push_back({x, x->localPosition(), x->localRotation(), x->localScale()});
        return memo.key;
    }

    // Sorts the colliders into three groups: those with an active body above them, static ones,
    // and those that take no part. The bodies are listed first because ownerOf searches that list.
    void gatherColliders()
    {
        activeBodies.clear();
        for (auto& r : bodies) {
            r->active = r->component->gameObject().activeInHierarchy();
            r->seenColliders.clear();
            r->seenKeys.clear();
            if (r->active)
                activeBodies.emplace_back(&r->component->gameObject(), r.get());
        }
        for (size_t i = 0; i < colliders.size(); ++i) {
            Collider* c = colliders[i];
            bool active = c->isActiveAndEnabled();
            PhysicsBodyRecord* owner = active ? ownerOf(c->transform()) : nullptr;
            if (owner) {
                dropStatic(c);
                // Registration order decides the order in the compound, so an unchanged set gives
                // equal lists and no rebuild.
                owner->seenColliders.push_back(c);
                owner->seenKeys.push_back(keptBodyKey(*c, *owner, colliderMemos[i]));
            } else if (active) {
                updateStatic(c);
            } else {
                dropStatic(c);
            }
            RigidBody* attached = owner ? owner->component : nullptr;
            // After a change of owner, old touching pairs no longer count, so contacts with the
            // new owner are reported as begun.
            if (attached != c->attached_) {
                forgetPairs(c);
                c->attached_ = attached;
            }
        }
    }

    // Creates, reshapes or moves the Bullet object of a static collider, and does nothing while
    // its key is unchanged.
    void updateStatic(Collider* c)
    {
        const Transform& t = c->transform();
        PhysicsColliderKey k;
        k.shape = c->shape_;
        k.dimensions = c->dimensions_;
        k.center = c->center_;
        k.scale = t.lossyScale();
        k.position = t.position();
        k.rotation = t.rotation();
        PhysicsStaticRecord* r = c->static_;
        if (!r) {
            statics.push_back(std::make_unique<PhysicsStaticRecord>());
            r = statics.back().get();
            r->collider = c;
            c->static_ = r;
        }
        if (r->object && r->key == k)
            return;
        // A new shape takes the object out of the world and back in, which drops the pairs Bullet
        // had cached for the old one. A change of pose alone needs only the move further down.
        if (!r->object || !r->key.sameShape(k)) {
            if (r->object)
                world.removeCollisionObject(r->object.get());
            else {
                r->object = std::make_unique<btCollisionObject>();
                r->object->setUserIndex(StaticObject);
                r->object->setUserPointer(r);
                r->object->setCollisionFlags(r->object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
                r->object->setActivationState(ISLAND_SLEEPING);
            }
            auto shape = makeShape(k);
            // The object is given the new shape before the next line frees the old one.
            r->object->setCollisionShape(shape.get());
            r->shape = std::move(shape);
            r->object->setWorldTransform(btTransform(toBt(k.rotation), toBt(t.transformPoint(k.center))));
            // The mask leaves out the static group, so static objects are not tested against each
            // other.
            world.addCollisionObject(r->object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            r->object->setWorldTransform(btTransform(toBt(k.rotation), toBt(t.transformPoint(k.center))));
            world.updateSingleAabb(r->object.get());
        }
        r->key = k;
    }

    // Takes the object out of the world before freeing it. Without a record it does nothing, so
    // gatherColliders can call it for each collider that is not static.
    void dropStatic(Collider* c)
    {
        PhysicsStaticRecord* r = c->static_;
        if (!r)
            return;
        if (r->object)
            world.removeCollisionObject(r->object.get());
        c->static_ = nullptr;
        statics.erase(std::remove_if(statics.begin(), statics.end(), [r](const auto& s) { return s.get() == r; }),
                      statics.end());
    }

    // Puts the body where its object is (a teleport: velocities stay, interpolation restarts).
    // A body only turned in place (a rotor spun through its transform) keeps its drawn path,
    // so it stays with the body it hangs on between steps.
    void place(PhysicsBodyRecord& r, const glm::vec3& position, const glm::quat& rotation)
    {
        // Bullet's body origin is the centre of mass, so the rotated offset is added: an object at
        // (0, 0.3, 0), not turned, with offset (0, 0.1, 0) puts the body at (0, 0.4, 0).
        btTransform tr(toBt(rotation), toBt(position + rotation * r.builtCenterOfMass));
        r.body->setCenterOfMassTransform(tr);
        // Must be worked out before writtenPosition is overwritten on the next line.
        const bool turnedOnly = r.body && position == r.writtenPosition && r.component->stepped_;
        r.writtenPosition = position;
        r.writtenRotation = rotation;
        RigidBody& rb = *r.component;
        // Making both positions equal keeps interpolation from sweeping across the jump.
        if (!turnedOnly)
            rb.previousPosition_ = rb.currentPosition_ = position;
        rb.previousRotation_ = rb.currentRotation_ = rotation;
        rb.stepped_ = true;
    }

    void enterWorld(PhysicsBodyRecord& r)
    {
        // A body without colliders has an empty compound and meets nothing. The mask is fixed on
        // entry, so a changed collider list has to leave and enter again, as rebuild() does.
        int mask = r.colliders.empty() ? 0 : btBroadphaseProxy::AllFilter;
        world.addRigidBody(r.body.get(), btBroadphaseProxy::DefaultFilter, mask);
        r.inWorld = true;
    }

    void leaveWorld(PhysicsBodyRecord& r)
    {
        // Constraints go first, as they refer to the body. prepareJoints makes them again once
        // both ends are back in the world.
        for (auto& j : joints)
            if (j->bodyA == &r || j->bodyB == &r)
                dropConstraint(*j);
        world.removeRigidBody(r.body.get());
        r.inWorld = false;
    }

    // Makes a new compound from the colliders gathered this step. An existing btRigidBody is kept
    // and only given the new shape, so its velocities carry over.
    void rebuild(PhysicsBodyRecord& r, const glm::vec3& centerOfMass)
    {
        RigidBody& rb = *r.component;
        if (r.inWorld) {
            world.removeRigidBody(r.body.get());
            r.inWorld = false;
        }
        // false leaves out the compound's tree of child bounds, so Bullet goes through the
        // children one by one.
        auto compound = std::make_unique<btCompoundShape>(false);
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        for (const PhysicsColliderKey& k : r.seenKeys) {
            shapes.push_back(makeShape(k));
            // Child positions are taken from the centre of mass, which is the origin of Bullet's
            // body.
            compound->addChildShape(btTransform(toBt(k.rotation), toBt(k.position - centerOfMass)),
                                    shapes.back().get());
        }
        if (!r.body) {
            // Mass and inertia come from the component and are not worked out from the shapes.
            btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, compound.get(), toBt(rb.inertia_));
            r.body = std::make_unique<btRigidBody>(info);
            r.body->setUserIndex(BodyObject);
            r.body->setUserPointer(&r);
            // Bullet never puts the body to sleep, so a resting one still follows velocities set
            // by applyForces.
            r.body->setActivationState(DISABLE_DEACTIVATION);
            // Gravity is set per body; no gyroscopic term, as game engines integrate.
            r.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
            // Velocities stored before the Bullet body existed take effect here.
            r.body->setLinearVelocity(toBt(rb.velocity_));
            r.body->setAngularVelocity(toBt(rb.angularVelocity_));
            rb.body_ = r.body.get();
        } else {
            r.body->setCollisionShape(compound.get());
        }
        // The old compound and shapes are freed only now that the body points to the new ones.
        r.compound = std::move(compound);
        r.shapes = std::move(shapes);
        r.colliders = r.seenColliders;
        r.keys = r.seenKeys;
        r.builtCenterOfMass = centerOfMass;
        // The centre of mass may have moved, and joint frames are measured from it, so
        // prepareJoints must see that they are out of date.
        ++r.generation;
        const Transform& t = rb.transform();
        place(r, t.position(), t.rotation());
        enterWorld(r);
    }

    // Brings each body's Bullet object in line with its component and transform before the joints
    // are looked at. It needs the seen lists from gatherColliders.
    void prepareBodies()
    {
        for (auto& r : bodies) {
            if (!r->active) {
                if (r->inWorld)
                    leaveWorld(*r);
                continue;
            }
            RigidBody& rb = *r->component;
            const Transform& t = rb.transform();
            glm::vec3 centerOfMass = t.lossyScale() * rb.centerOfMass_;
            // A slot nulled by removeCollider differs from the gathered list too, so a destroyed
            // collider also leads here.
            if (!r->body || r->seenColliders != r->colliders || r->seenKeys != r->keys ||
                centerOfMass != r->builtCenterOfMass) {
                rebuild(*r, centerOfMass);
                // rebuild() has already placed the body and put it into the world.
                continue;
            }
            glm::vec3 p = t.position();
            glm::quat q = t.rotation();
            if (!r->inWorld) {
                place(*r, p, q);
                enterWorld(*r);
            } else if (p != r->writtenPosition || q != r->writtenRotation) {
                place(*r, p, q);
            }
        }
        // Parents before children; an insertion sort keeps the order stable and allocates nothing.
        for (PhysicsBodyRecord* r : ordered)
            r->depth = depthOf(r->component->transform());
        // Depths seldom change between steps, and on a list already in order each inner loop ends
        // at its first comparison.
        for (size_t i = 1; i < ordered.size(); ++i)
            for (size_t k = i; k > 0 && ordered[k - 1]->depth > ordered[k]->depth; --k)
                std::swap(ordered[k - 1], ordered[k]);
    }

    void dropConstraint(PhysicsJointRecord& j)
    {
        // Without a constraint there is nothing to undo, so callers need not check first.
        if (!j.constraint)
            return;
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        j.bodyA = j.bodyB = nullptr;
    }

    void makeConstraint(PhysicsJointRecord& j, PhysicsBodyRecord& a, PhysicsBodyRecord* b)
    {
        Joint& joint = *j.joint;
        const Transform& t = joint.transform();
        btRigidBody& bodyA = *a.body;
        // The fixed body sits at the world origin without rotation, so its joint frame equals the
        // world frame.
        btRigidBody& bodyB = b ? *b->body : fixedBody;
        glm::quat frame(1.0f, 0.0f, 0.0f, 0.0f);
        if (joint.kind_ == Joint::Kind::Hinge) {
            // An axis too short to normalise falls back to local x.
            float len = glm::length(joint.axis_);
            frame = rotationFromZ(len > 1e-6f ? joint.axis_ / len : glm::vec3(1.0f, 0.0f, 0.0f));
        }
        // Bullet hinges turn about the frames' z axes.
        btTransform inWorld(toBt(glm::normalize(t.rotation() * frame)), toBt(t.transformPoint(joint.anchor_)));
        // Both frames come from one world frame, so the pose the bodies have now becomes the one
        // the joint holds. With A's centre of mass at (0, 1, 0), not turned, and the anchor at (0,
        // 1.5, 0), A's pivot is (0, 0.5, 0).
        btTransform frameA = bodyA.getCenterOfMassTransform().inverse() * inWorld;
        btTransform frameB = bodyB.getCenterOfMassTransform().inverse() * inWorld;
        if (joint.kind_ == Joint::Kind::Hinge)
            j.constraint = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB, false);
        else
            j.constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
        j.constraint->setJointFeedback(&j.feedback);
        j.constraint->enableFeedback(true);
        world.addConstraint(j.constraint.get(), true);  // jointed bodies do not collide
        j.bodyA = &a;
        j.bodyB = b;
        j.generationA = a.generation;
        j.generationB = b ? b->generation : 0;
        j.connected = joint.connectedBody_;
        j.anchor = joint.anchor_;
        j.axis = joint.axis_;
        j.pivotInA = frameA.getOrigin();
    }

    void prepareJoints()
    {
        for (auto& j : joints) {
            Joint& joint = *j->joint;
            // A broken joint is given no body, so no constraint is made for it while its component
            // waits to be destroyed.
            PhysicsBodyRecord* a = joint.broken_ ? nullptr : bodyOn(joint.gameObject());
            PhysicsBodyRecord* b = joint.connectedBody_ ? joint.connectedBody_->record_ : nullptr;
            // If a connected body is set but is not in the world, the joint waits without a
            // constraint and is not pinned to the world instead. A joint from a body to itself is
            // not made either.
            bool want = a && a->inWorld && (!joint.connectedBody_ || (b && b->inWorld && b != a));
            // `!want` is tested first, so `a` is not null in the comparisons after it.
            if (j->constraint && (!want || j->bodyA != a || j->bodyB != b || j->generationA != a->generation ||
                                  (b && j->generationB != b->generation) || j->connected != joint.connectedBody_ ||
                                  j->anchor != joint.anchor_ || j->axis != joint.axis_))
                dropConstraint(*j);
            if (want && !j->constraint)
                makeConstraint(*j, *a, b);
        }
    }

    // ---- stepping

    void applyForces(float dt)
    {
        // Turns what the components gathered since the last step into velocity changes, made
        // before Bullet solves, so joints and contacts answer to them in the same step. Gravity is
        // handed to Bullet, which adds it while stepping.
        const btVector3 g = toBt(gravity);
        for (auto& r : bodies) {
            RigidBody& rb = *r->component;
            if (!r->inWorld) {
                // Forces given to a body outside the world are dropped, so they do not burst out
                // when it returns.
                rb.linear_ = {};
                rb.angular_ = {};
                continue;
            }
            btRigidBody& body = *r->body;
            body.setGravity(rb.useGravity_ ? g : btVector3(0, 0, 0));
            // The damping needs a power function, so it is computed again only after a drag or the
            // step length changes.
            if (rb.drag_ != r->dampedDrag || rb.angularDrag_ != r->dampedAngularDrag || dt != r->dampedStep) {
                body.setDamping(bulletDamping(rb.drag_, dt), bulletDamping(rb.angularDrag_, dt));
                r->dampedDrag = rb.drag_;
                r->dampedAngularDrag = rb.angularDrag_;
                r->dampedStep = dt;
            }
            const RigidBody::Accumulated& lin = rb.linear_;
            const RigidBody::Accumulated& ang = rb.angular_;
            float invMass = 1.0f / rb.mass_;
            // Force and acceleration act over dt; impulse and velocity change act at once. A force
            // of 7.6 N on 3.8 kg for 0.02 s adds 0.04 m/s.
            glm::vec3 dv = (lin.force * invMass + lin.acceleration) * dt + lin.impulse * invMass + lin.velocityChange;
            glm::mat3 rot = glm::mat3_cast(toGlm(body.getOrientation()));
            glm::vec3 inertia = rb.inertia_;
            // A zero inertia about an axis means that torque and angular impulse cannot turn the
            // body about it.
            glm::vec3 invInertia(inertia.x != 0.0f ? 1.0f / inertia.x : 0.0f,
                                 inertia.y != 0.0f ? 1.0f / inertia.y : 0.0f,
                                 inertia.z != 0.0f ? 1.0f / inertia.z : 0.0f);
            glm::vec3 angularMomentum = ang.force * dt + ang.impulse;
            // The inertia is diagonal in the body's axes only, so the momentum is turned into
            // them, divided there and turned back. Acceleration and velocity change skip the
            // inertia.
            glm::vec3 dw = rot * (invInertia * (glm::transpose(rot) * angularMomentum)) + ang.acceleration * dt +
                           ang.velocityChange;
            glm::vec3 v = toGlm(body.getLinearVelocity()) + dv;
            // Limited here before the solve and again in writeBack, since the solver can add spin.
            glm::vec3 w = clampLength(toGlm(body.getAngularVelocity()) + dw, rb.maxAngularVelocity_);
            body.setLinearVelocity(toBt(v));
            body.setAngularVelocity(toBt(w));
            rb.linear_ = {};
            rb.angular_ = {};
        }
    }

    void writeBack()
    {
        // Parents come first, because moving a parent carries its children along; each child
        // written later is then set to its own simulated pose.
        for (PhysicsBodyRecord* r : ordered) {
            if (!r->inWorld)
                continue;
            RigidBody& rb = *r->component;
            btRigidBody& body = *r->body;
            glm::vec3 w = toGlm(body.getAngularVelocity());
            glm::vec3 clamped = clampLength(w, rb.maxAngularVelocity_);
            if (clamped != w)
                body.setAngularVelocity(toBt(clamped));
            const btTransform& tr = body.getCenterOfMassTransform();
            glm::quat q = glm::normalize(toGlm(tr.getRotation()));
            Transform& t = rb.transform();
            t.setRotation(q);
            // The reverse of the shift in place(): the object's position is the centre of mass
            // less the rotated offset.
            t.setPosition(toGlm(tr.getOrigin()) - q * r->builtCenterOfMass);
        }
        // Read back once every pose is written: a parent's write moves its children.
        for (PhysicsBodyRecord* r : ordered) {
            if (!r->inWorld)
                continue;
            RigidBody& rb = *r->component;
            const Transform& t = rb.transform();
            // Takes what the transform returns, not what was written to it. prepareBodies compares
            // exactly, so rounding on the way through the parents would otherwise look like a move
            // from outside.
            r->writtenPosition = t.position();
            r->writtenRotation = t.rotation();
            // The last two poses are kept as the ends for interpolation, so the old one is saved
            // before the new one replaces it.
            rb.previousPosition_ = rb.currentPosition_;
            rb.previousRotation_ = rb.currentRotation_;
            rb.currentPosition_ = r->writtenPosition;
            rb.currentRotation_ = r->writtenRotation;
        }
    }

    void checkJoints()
    {
        for (auto& j : joints) {
            if (!j->constraint)
                continue;
            Joint& joint = *j->joint;
            glm::vec3 force = toGlm(j->feedback.m_appliedForceBodyA);
            // Bullet reports the torque about body A's centre of mass; take the force's moment out.
            glm::vec3 arm = toGlm(j->bodyA->body->getCenterOfMassTransform().getBasis() * j->pivotInA);
            // A force of (0, 10, 0) at arm (0.5, 0, 0) has the moment (0, 0, 5); if Bullet reports
            // just that torque, the torque about the anchor is 0.
            glm::vec3 torque = toGlm(j->feedback.m_appliedTorqueBodyA) - glm::cross(arm, force);
            joint.currentForce_ = force;
            joint.currentTorque_ = torque;
            // The default limits are infinite, which no finite load exceeds. A load equal to the
            // limit still holds.
            if (glm::length(force) > joint.breakForce_ || glm::length(torque) > joint.breakTorque_) {
                // The constraint goes at once, while the component goes through the scene; broken_
                // keeps the joint from being made again in between.
                dropConstraint(*j);
                joint.broken_ = true;
                joint.gameObject().scene().destroy(&joint);
            }
        }
    }

    Collider* colliderOf(const btCollisionObject* object, int childIndex) const
    {
        switch (object->getUserIndex()) {
        case BodyObject: {
            const auto* r = static_cast<const PhysicsBodyRecord*>(object->getUserPointer());
            // May return nullptr for a slot whose collider was removed; reportContacts skips such
            // points.
            if (childIndex >= 0 && childIndex < static_cast<int>(r->colliders.size()))
                return r->colliders[static_cast<size_t>(childIndex)];
            // Without a usable child index the collider is known only if the body has exactly one.
            return r->colliders.size() == 1 ? r->colliders[0] : nullptr;
        }
        case StaticObject:
            return static_cast<const PhysicsStaticRecord*>(object->getUserPointer())->collider;
        default:
            return nullptr;
        }
    }

    // Reduces the contact points to one entry per collider pair, compares the pairs with those of
    // the last step and reports the new ones to both sides.
    void reportContacts()
    {
        contacts.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                // Compound shapes put the child index in the point's index of their side.
                Collider* a = colliderOf(m->getBody0(), pt.m_index0);
                Collider* b = colliderOf(m->getBody1(), pt.m_index1);
                if (!a || !b || a == b)
                    continue;
                // Ordering the two by address makes (a, b) and (b, a) the same pair.
                if (std::less<Collider*>()(b, a))
                    std::swap(a, b);
                contacts.push_back({{a, b}, pt.getDistance()});
            }
        }
        std::sort(contacts.begin(), contacts.end(), [](const auto& x, const auto& y) {
            if (x.first != y.first)
                return pairLess(x.first, y.first);
            // The nearest point comes first within a pair: of distances 0.01 and -0.002, the pair
            // is judged by -0.002.
            return x.second < y.second;
        });
        nowTouching.clear();
        begun.clear();
        for (size_t i = 0; i < contacts.size(); ++i) {
            if (i > 0 && contacts[i].first == contacts[i - 1].first)
                continue;  // the first of a pair has its smallest distance
            const Pair& pair = contacts[i].first;
            bool was = std::binary_search(touching.begin(), touching.end(), pair, pairLess);
            // A pair starts only when its nearest point is within contactOffset, but then lasts as
            // long as it has any point. Small changes in distance therefore do not report the same
            // contact again and again.
            if (was || contacts[i].second <= PhysicsWorld::contactOffset) {
                nowTouching.push_back(pair);
                if (!was)
                    begun.push_back(pair);
            }
        }
        // The new list was filled from sorted contacts, so it is already in order for the next
        // binary search.
        touching.swap(nowTouching);
        // Callbacks may add components or ask for destruction (deferred by the scene) but
        // cannot change the pairs being delivered.
        for (const Pair& pair : begun) {
            deliver(pair.first, pair.second);
            deliver(pair.second, pair.first);
        }
    }

    void deliver(Collider* self, Collider* other)
    {
        Collision collision;
        collision.other = &other->gameObject();
        collision.collider = other;
        collision.thisCollider = self;
        // The components as they are now; a callback may add more, which hear of later contacts.
        self->gameObject().getComponents(receivers);
        for (Component* c : receivers)
            c->onCollisionEnter(collision);
    }

    // Bodies must be in the world before joints refer to them, and forces must be in the
    // velocities before the solve. Poses are written back before contacts are reported, so
    // callbacks read the new transforms.
    void step(float dt)
    {
        gatherColliders();
        prepareBodies();
        prepareJoints();
        applyForces(dt);
        // Comes after prepareJoints, because a constraint dropped there may have cleared a flag.
        applyIgnored();
        // With zero substeps allowed, Bullet advances exactly once by dt and neither saves up time
        // nor interpolates.
        world.stepSimulation(dt, 0, dt);
        ++steps;
        writeBack();
        checkJoints();
        reportContacts();
    }
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
// Defined where Impl is complete, as deleting it through impl_ requires.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::ignoreCollision(RigidBody* a, RigidBody* b)
{
    if (!a || !b || a == b)
        return;
    // Only noted here; the next step sets the flags in Bullet, and the pair stays until one of the
    // bodies is removed.
    impl_->ignored.emplace_back(a, b);
}

void PhysicsWorld::step(float dt)
{
    // A zero, negative or NaN dt changes nothing: the gathered forces wait for the next real step
    // and the count stays.
    if (dt > 0.0f)
        impl_->step(dt);
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const glm::vec3& g)
{
    // applyForces hands this value to each body that uses gravity, so a change takes effect at the
    // next step.
    impl_->gravity = g;
    impl_->world.setGravity(toBt(g));
}

long PhysicsWorld::stepCount() const { return impl_->steps; }
const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }
int PhysicsWorld::touchingPairCount() const { return static_cast<int>(impl_->touching.size()); }

// Only makes the record; the Bullet body follows in the first step in which the object is active.
void PhysicsWorld::addBody(RigidBody* body)
{
    auto record = std::make_unique<PhysicsBodyRecord>();
    record->component = body;
    body->record_ = record.get();
    impl_->ordered.push_back(record.get());
    impl_->bodies.push_back(std::move(record));
}

void PhysicsWorld::removeBody(RigidBody* body) { impl_->removeBody(body); }

void PhysicsWorld::addCollider(Collider* collider)
{
    impl_->colliders.push_back(collider);
    // Adds an empty memo at the same index, as gatherColliders matches the two lists by position.
    impl_->colliderMemos.emplace_back();
}
void PhysicsWorld::removeCollider(Collider* collider) { impl_->removeCollider(collider); }

// Only makes the record; the constraint follows in the first step in which the bodies it needs are
// in the world.
void PhysicsWorld::addJoint(Joint* joint)
{
    auto record = std::make_unique<PhysicsJointRecord>();
    record->joint = joint;
    joint->record_ = record.get();
    impl_->joints.push_back(std::move(record));
}

void PhysicsWorld::removeJoint(Joint* joint) { impl_->removeJoint(joint); }

}  // namespace engine
