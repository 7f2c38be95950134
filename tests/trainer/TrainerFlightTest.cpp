// The assists in the real flight scene: height hold, the wandering student in self-level,
// rescue from a steep bank and from inverted flight, slow motion and pause, the replay of an
// assisted flight and a keyboard-only first flight.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "app/HeadlessSim.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/RigidBody.h"
#include "flight/FlightModel.h"
#include "flight/Heli_physics.h"
#include "recorder/ProcessState.h"
#include "support/HoverPilot.h"
#include "support/TestSupport.h"
#include "trainer/Trainer.h"

namespace {

using testsupport::HoverPilot;
using trainer::Assist;
constexpr float frameTime = 1.0f / 60.0f;

struct StudentFlight;

class TrainerFlight : public testsupport::DataDirTest {
protected:
    app::HeadlessSim sim;

    void SetUp() override
    {
        sim.setFlightRecording(false);
        newFlight();
    }
    // A flight from the process's first state (an earlier strike leaves its flags behind).
    void newFlight()
    {
        static const recorder::ProcessState first = recorder::ProcessState::capture();
        first.apply();
        ASSERT_TRUE(sim.startFlight(false));
        sim.frame(frameTime);
    }
    Heli_physics& heli() { return *sim.flight(); }
    trainer::Trainer& coach() { return *sim.scene()->findComponent<trainer::Trainer>(); }
    glm::vec3 position() { return heli().transform().position(); }
    float tiltDeg()
    {
        const glm::vec3 up = heli().transform().up();
        return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
    }
    // Frames for `seconds`, `each` before every frame; false when the flight ended (a strike).
    bool fly(float seconds, const std::function<void()>& each = {})
    {
        const Heli_physics* flying = sim.flight();
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frameTime)); ++i) {
            if (sim.flight() != flying || !flying || Heli_physics::rotorBroken())
                return false;
            if (each)
                each();
            sim.frame(frameTime);
        }
        return true;
    }
    // The hover pilot brings the model to a hover at `height` m over the start.
    void hoverAt(float height)
    {
        HoverPilot::Settings s;
        s.height = height;
        const HoverPilot pilot(s);
        ASSERT_TRUE(fly(16.0f, [&] { pilot.fly(sim); }));
    }
    // The student flies 30 s from here with the collective stick at `collective`.
    StudentFlight flyStudent(float collective);
    void key(engine::KeyCode k, bool down)
    {
        auto& keys = engine::Input::state().keysDown;
        if (down)
            keys.insert(k);
        else
            keys.erase(k);
    }
};

TEST_F(TrainerFlight, HeightHoldHoldsTheHeightWithinThreeDecimetres)
{
    hoverAt(3.0f);
    coach().setAssist(Assist::Heading, true);
    coach().setAssist(Assist::Level, true);
    coach().setAssist(Assist::Height, true);
    const float held = position().y;
    sim.frame(frameTime);
    app::Sticks sticks;
    sticks.throttle = 0.6f;
    sticks.collective = -0.4f;  // ignored: the model must not sink
    app::HeadlessSim::setSticks(sticks);
    float low = held, high = held;
    ASSERT_TRUE(fly(30.0f, [&] {
        low = std::min(low, position().y);
        high = std::max(high, position().y);
    }));
    std::printf("height hold: %.3f to %.3f m about %.3f m\n", low, high, held);
    EXPECT_GT(low, held - 0.3f);
    EXPECT_LT(high, held + 0.3f);
    EXPECT_EQ(heli().assists, 7);
}

// A student whose cyclic wanders slowly (up to 30 %) and who corrects late: he sees the model
// where it was 0.8 s ago and pushes back only once it is half a metre off.
struct Student {
    std::mt19937 random{27};
    float phase[4] = {};
    float seen[2][64] = {};
    explicit Student()
    {
        std::uniform_real_distribution<float> p(0.0f, 6.28f);
        for (float& f : phase)
            f = p(random);
    }
    // Stick (aileron, elevator) at flight time t for the offset (m) along the stick's ways.
    glm::vec2 stick(float t, glm::vec2 offsetSeen) const
    {
        glm::vec2 drift(0.2f * std::sin(0.31f * t + phase[0]) + 0.1f * std::sin(0.83f * t + phase[1]),
                        0.2f * std::sin(0.27f * t + phase[2]) + 0.1f * std::sin(0.71f * t + phase[3]));
        glm::vec2 correction(0.0f);
        for (int i = 0; i < 2; ++i)
            if (std::abs(offsetSeen[i]) > 0.5f)
                correction[i] = -0.5f * offsetSeen[i];
        return glm::clamp(drift + correction, -1.0f, 1.0f);
    }
};

// Where the student takes the model in 30 s from where it is now.
struct StudentFlight {
    bool whole = false;     // no strike
    float farthest = 0.0f;  // m, farthest from the start along any axis
    float left = -1.0f;     // s until 1 m off, -1 never
};

StudentFlight TrainerFlight::flyStudent(float collective)
{
    StudentFlight f;
    const glm::vec3 centre = position();
    const Student student;
    std::vector<glm::vec3> history;
    const float start = heli().timer;
    f.whole = fly(30.0f, [&] {
        const glm::vec3 p = position();
        history.push_back(p);
        const std::size_t lag = static_cast<std::size_t>(0.8f / frameTime);
        const glm::vec3 seen = history.size() > lag ? history[history.size() - 1 - lag] : history.front();
        // The stick's ways: elevator towards the nose (body -x), aileron towards body +z.
        const glm::vec3 x = heli().transform().right();
        const glm::vec3 nose = glm::normalize(glm::vec3(-x.x, 0.0f, -x.z));
        const glm::vec3 side(nose.z, 0.0f, -nose.x);
        const glm::vec2 offset(glm::dot(seen - centre, side), glm::dot(seen - centre, nose));
        const glm::vec2 s = student.stick(heli().timer - start, offset);
        app::Sticks sticks;
        sticks.throttle = 0.6f;
        sticks.collective = collective;
        sticks.aileron = s.x;
        sticks.elevator = s.y;
        app::HeadlessSim::setSticks(sticks);
        const float off = std::max({std::abs(p.x - centre.x), std::abs(p.z - centre.z), std::abs(p.y - centre.y)});
        f.farthest = std::max(f.farthest, off);
        if (off > 1.0f && f.left < 0.0f)
            f.left = heli().timer - start;
    });
    return f;
}

TEST_F(TrainerFlight, AWanderingStudentStaysInATwoMetreBoxWithTheAssistsAndLeavesItWithout)
{
    for (bool assisted : {true, false}) {
        SCOPED_TRACE(assisted ? "assisted" : "unassisted");
        if (!assisted)
            newFlight();
        hoverAt(3.0f);
        coach().setAssist(Assist::Height, assisted);
        coach().setAssist(Assist::Heading, assisted);
        coach().setAssist(Assist::Level, assisted);
        const StudentFlight f = flyStudent(0.52f);
        if (assisted) {
            EXPECT_TRUE(f.whole);
        }
        std::printf("%s: farthest %.2f m, left after %.2f s\n", assisted ? "assisted" : "unassisted", f.farthest, f.left);
        if (assisted) {
            EXPECT_LT(f.farthest, 1.0f);
        } else {
            EXPECT_TRUE(f.left >= 0.0f && f.left < 10.0f) << f.left;
        }
    }
}

// The same student on the Scale model in both helicopters: every assist on from the start, the
// model lifted to its held hover by the throttle alone.
TEST_F(TrainerFlight, OnScaleAWanderingStudentStaysInATwoMetreBoxWithTheAssists)
{
    for (const char* name : {"Logo600", "Goblin380"}) {
        SCOPED_TRACE(name);
        dir.write("settings/Physics.txt", "model=scale\n");
        dir.write("settings/Trainer.txt", "height_hold=True\nheading_hold=True\nself_level=True\n");
        dir.write("settings/Field.txt", std::string("Goblin380=") + (name[0] == 'G' ? "True" : "False") +
                                            "\nLogo600=" + (name[0] == 'L' ? "True" : "False") + "\nheliName=" + name +
                                            "\n");
        newFlight();
        ASSERT_EQ(std::string(heli().model().name()), "scale");
        ASSERT_EQ(heli().heliName, name);
        app::Sticks sticks;
        sticks.throttle = 0.6f;
        ASSERT_TRUE(fly(25.0f, [&] { app::HeadlessSim::setSticks(sticks); }));
        EXPECT_GT(position().y, 2.2f) << "hovering 1.5 m over the start";
        const StudentFlight f = flyStudent(0.0f);
        std::printf("%s on Scale, assisted: farthest %.2f m\n", name, f.farthest);
        EXPECT_TRUE(f.whole);
        EXPECT_LT(f.farthest, 1.0f);
    }
}

// Full cyclic tilts the disc to the limit and no further; centred, the disc levels and the
// model stops within a few metres of where the stick was let go.
TEST_F(TrainerFlight, SelfLevelLimitsTheTiltAndLevelsWhenTheStickIsCentred)
{
    hoverAt(5.0f);
    coach().setAssist(Assist::Height, true);
    coach().setAssist(Assist::Level, true);
    app::Sticks sticks;
    sticks.throttle = 0.6f;
    sticks.elevator = 1.0f;
    sticks.aileron = -1.0f;
    float steepest = 0.0f;
    ASSERT_TRUE(fly(5.0f, [&] {
        app::HeadlessSim::setSticks(sticks);
        steepest = std::max(steepest, tiltDeg());
    }));
    sticks.elevator = sticks.aileron = 0.0f;
    app::HeadlessSim::setSticks(sticks);
    const glm::vec3 letGo = position();
    struct Sample {
        float t, tilt, speed;
    };
    std::vector<Sample> samples;
    float farthest = 0.0f;
    const float start = heli().timer;
    ASSERT_TRUE(fly(10.0f, [&] {
        const glm::vec3 v = heli().CG_rb->velocity();
        samples.push_back({heli().timer - start, tiltDeg(), std::hypot(v.x, v.z)});
        const glm::vec3 d = position() - letGo;
        farthest = std::max(farthest, std::hypot(d.x, d.z));
    }));
    // Hovering still the disc leans a little against the tail rotor's side push: settled is
    // within 2 deg of that lean, slower than 0.3 m/s over the ground, for good.
    const float hoverTilt = tiltDeg();
    float settled = 0.0f;
    for (const Sample& s : samples)
        if (std::abs(s.tilt - hoverTilt) > 2.0f || s.speed > 0.3f)
            settled = s.t;
    std::printf("self-level: steepest %.1f deg at full cyclic; let go: settled after %.2f s (hovering at %.1f deg), "
                "%.2f m from where it was let go at most\n",
                steepest, settled, hoverTilt, farthest);
    EXPECT_LT(steepest, 26.0f);
    EXPECT_LT(settled, 2.0f);
    EXPECT_LT(hoverTilt, 8.0f);
    EXPECT_LT(farthest, 3.0f);
}

// The model is put at 15 m in a 120 degree bank and upside down (its rotor at speed, at rest
// otherwise, the pilot's collective where an upright or an inverted hover has it); the rescue
// levels it and climbs before the ground.
TEST_F(TrainerFlight, RescueLevelsAndClimbsFromASteepBankAndFromInverted)
{
    for (float bankDeg : {120.0f, 180.0f}) {
        SCOPED_TRACE(bankDeg);
        newFlight();
        hoverAt(3.0f);
        engine::Transform& body = heli().transform();
        const glm::vec3 pivot = body.position();
        const glm::vec3 to(pivot.x, 15.0f, pivot.z);
        const glm::quat roll = glm::angleAxis(glm::radians(bankDeg), body.right());
        for (engine::GameObject* o : {&heli().gameObject(), sim.scene()->findWithTag("rotor_model"),
                                      sim.scene()->findWithTag("rotor_collider")}) {
            ASSERT_NE(o, nullptr);
            engine::Transform& t = o->transform();
            t.setPosition(to + roll * (t.position() - pivot));
            t.setRotation(roll * t.rotation());
            auto* rb = o->getComponent<engine::RigidBody>();
            rb->setVelocity(glm::vec3(0.0f));
            rb->setAngularVelocity(glm::vec3(0.0f));
        }
        app::Sticks sticks;
        sticks.throttle = 0.6f;
        sticks.collective = bankDeg > 150.0f ? -0.52f : 0.52f;
        app::HeadlessSim::setSticks(sticks);
        coach().setRescue(true);
        sim.frame(frameTime);
        const float rolled = tiltDeg(), from = position().y;
        float lowest = from, levelAfter = -1.0f;
        const float start = heli().timer;
        ASSERT_TRUE(fly(4.0f, [&] {
            lowest = std::min(lowest, position().y);
            if (levelAfter < 0.0f && tiltDeg() < 10.0f)
                levelAfter = heli().timer - start;
        })) << "a strike";
        std::printf("rescue from %.0f deg at %.1f m: level (< 10 deg) after %.2f s, lowest %.1f m, after 4 s at %.1f m "
                    "climbing %.1f m/s\n",
                    rolled, from, levelAfter, lowest, position().y, heli().CG_rb->velocity().y);
        EXPECT_GT(rolled, bankDeg - 10.0f);
        EXPECT_GE(levelAfter, 0.0f);
        EXPECT_LT(tiltDeg(), 10.0f);
        EXPECT_GT(lowest, 2.0f);
        EXPECT_GT(heli().CG_rb->velocity().y, 0.5f);
        EXPECT_EQ(heli().assists, 8);
        coach().setRescue(false);
    }
}

}  // namespace
