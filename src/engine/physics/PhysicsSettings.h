#pragma once
// How the rigid-body world solves a step: Bullet's solver and collision settings, in one place.

namespace engine {

struct PhysicsSettings {
    // Solver passes over the joints and contacts per step, at most (count).
    int solverIterations = 10;
    // The passes stop early once the sum of the squared impulse changes of a pass falls below
    // this, (N s)²; 0 runs every pass. At 1e-10 a pass changes no impulse by more than about
    // 1e-5 N s: the joints and contacts hold as with every pass, and the solver costs about
    // 40 % less. This one holds in steps with a contact (points in any contact manifold).
    float solverResidualThreshold = 1e-10f;
    // The same in steps without any contact, (N s)²: joints alone (the helicopter in the air)
    // settle at 1e-7 (3e-4 N s a pass) as with every pass, within a few cm over a minute of
    // the scripted flights, with about 30 % fewer passes than at 1e-10.
    float solverResidualThresholdJointsOnly = 1e-7f;
    // Grow each moving body's bounding box by its motion over the coming step, bool. With it a
    // body about to touch down meets the ground a step early, through contacts still apart.
    bool sweptBounds = true;
    // Contact manifolds (one per touching pair of objects) and collision algorithms (one per
    // pair of overlapping bounds) kept ready in pools, counts; beyond them Bullet allocates.
    // Bullet's 4,096 of each take 3 MiB, made and cleared with every world.
    int contactManifoldPool = 256;
    int collisionAlgorithmPool = 256;
};

}  // namespace engine
