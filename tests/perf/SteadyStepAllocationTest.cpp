// The steady flight step allocates nothing: this test binary replaces the global operator new
// to count allocations while a hovering flight steps.
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "app/HeadlessSim.h"
#include "engine/Transform.h"
#include "flight/Heli_physics.h"
#include "support/TestSupport.h"

namespace {

bool counting = false;
long allocations = 0;

void* allocate(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align)
{
    if (counting)
        ++allocations;
    std::size_t a = static_cast<std::size_t>(align);
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

class SteadyFlight : public testsupport::DataDirTest {
protected:
    // Spool-up, climb and hover; then `steps` counted steps.
    long allocationsOverSteps(bool enableLogs, int steps)
    {
        app::HeadlessSim sim;
        EXPECT_TRUE(sim.startFlight(enableLogs));
        Heli_physics* heli = sim.flight();
        if (!heli)
            return -1;
        app::HoverPilot pilot;
        auto fly = [&] {
            app::HeadlessSim::setSticks(pilot.sticks(*heli));
            sim.step();
        };
        for (int i = 0; i < 1500; ++i)
            fly();
        EXPECT_GT(heli->transform().position().y, 2.0f) << "hovering";
        allocations = 0;
        counting = true;
        for (int i = 0; i < steps; ++i)
            fly();
        counting = false;
        return allocations;
    }
};

TEST_F(SteadyFlight, StepsWithoutAllocating)
{
    EXPECT_EQ(allocationsOverSteps(false, 500), 0);
}

TEST_F(SteadyFlight, WritesTelemetryRowsWithoutAllocating)
{
    EXPECT_EQ(allocationsOverSteps(true, 500), 0);
    EXPECT_GT(dir.read("Logs/heliLogger.txt").size(), 10000u);
}

} // namespace
