/*
 * Turns a helicopter name into its dimensions: "Goblin380" gets its own numbers, and any other
 * string falls back to the member defaults in the header under the name "Logo600".
 */
#include "screens/field/HeliLayout.h"

namespace app {

HeliLayout HeliLayout::forHeli(const std::string& heliName)
{
    HeliLayout l;
    if (heliName == "Goblin380") {
        l.name = "Goblin380";
        l.cgHeight = 0.15f;
        l.rotorHubHeight = 0.34f;
        l.rotorRadius = 0.42f;
        l.fuselageSize = {0.55f, 0.18f, 0.14f};
        l.fuselageCenterX = -0.03f;
        l.fuselageCenterHeight = 0.19f;
        l.skidLength = 0.48f;
        l.skidHalfTrack = 0.085f;
        l.boomLength = 0.42f;
        l.tailRotorHub = {0.64f, 0.25f, 0.065f};
        l.rotorMass = 0.05f;
        return l;
    }
    l.name = "Logo600";
    return l;
}

}  // namespace app
