// The steady flight step allocates nothing: this test binary replaces the C allocator (which
// operator new, Bullet's aligned allocator and everything else end in; under AddressSanitizer
// operator new alone) to count allocations while a hovering flight steps.
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "app/HeadlessSim.h"
#include "engine/Transform.h"
#include "flight/Heli_physics.h"
#include "support/HoverPilot.h"
#include "support/TestSupport.h"

namespace {

bool counting = false;
long allocations = 0;

void count()
{
    if (counting)
        ++allocations;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer owns the C allocator: operator new alone is counted.

namespace {

void* allocate(std::size_t size)
{
    count();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align)
{
    count();
    std::size_t a = static_cast<std::size_t>(align);
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a))
        return p;
    throw std::bad_alloc();
}

}  // namespace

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
#else
// glibc's own allocator under its internal names.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size)
{
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size)
{
    count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size)
{
    count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t align, std::size_t size)
{
    count();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size)
{
    count();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size)
{
    count();
    void* p = __libc_memalign(align, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace {

class SteadyFlight : public testsupport::DataDirTest {
protected:
    float lastHeight = 0.0f;  // m, the helicopter's origin after the counted steps

    // The hover pilot's flight (spool-up on the skids, climb, hover) for `warmUp` steps; then
    // `steps` counted steps.
    long allocationsOverSteps(bool enableLogs, int steps, int warmUp = 1500, const WindSettings* wind = nullptr)
    {
        app::HeadlessSim sim;
        if (wind)
            sim.setFlightWind(*wind);
        EXPECT_TRUE(sim.startFlight(enableLogs));
        Heli_physics* heli = sim.flight();
        if (!heli)
            return -1;
        testsupport::HoverPilot pilot;
        auto fly = [&] {
            app::HeadlessSim::setSticks(pilot.sticks(*heli));
            sim.step();
        };
        for (int i = 0; i < warmUp; ++i)
            fly();
        allocations = 0;
        counting = true;
        for (int i = 0; i < steps; ++i)
            fly();
        counting = false;
        lastHeight = heli->transform().position().y;
        return allocations;
    }
};

TEST_F(SteadyFlight, StepsWithoutAllocating)
{
    EXPECT_EQ(allocationsOverSteps(false, 500), 0);
    EXPECT_GT(lastHeight, 2.0f) << "hovering";
}

TEST_F(SteadyFlight, StepsInGustyWindWithoutAllocating)
{
    WindSettings wind;
    wind.speed = 5.0f;
    wind.fromDeg = 30.0f;
    wind.turbulence = Turbulence::Moderate;
    EXPECT_EQ(allocationsOverSteps(false, 500, 1500, &wind), 0);
    EXPECT_GT(lastHeight, 2.0f) << "hovering";
}

TEST_F(SteadyFlight, StandsOnItsSkidsWithoutAllocating)
{
    // The rotor spools up for 8 s with the skids on the ground: steady contacts.
    EXPECT_EQ(allocationsOverSteps(false, 300, 300), 0);
    EXPECT_LT(lastHeight, 1.05f) << "on the ground";
}

TEST_F(SteadyFlight, WritesTelemetryRowsWithoutAllocating)
{
    EXPECT_EQ(allocationsOverSteps(true, 500), 0);
    EXPECT_GT(dir.read("Logs/heliLogger.txt").size(), 10000u);
}

}  // namespace
