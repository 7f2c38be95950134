/*
 * Handles a tail strike in two stages: a ground contact raises a static flag, and the next
 * checkCollision lowers it, logs once and sets collisionTail, which the constructor clears.
 */
#include "rotor/CollisionDetectorTail.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

bool CollisionDetectorTail::collisionTail = false;
bool CollisionDetectorTail::crash_tail_rotor = false;

CollisionDetectorTail::CollisionDetectorTail() { collisionTail = false; }

void CollisionDetectorTail::onCollisionEnter(const engine::Collision& hit)
{
    if (hit.tag() == "Ground")
        crash_tail_rotor = true;
}

void CollisionDetectorTail::checkCollision()
{
    if (!crash_tail_rotor)
        return;
    crash_tail_rotor = false;
    engine::Log::message("tail rotor crushed");
    collisionTail = true;
}
