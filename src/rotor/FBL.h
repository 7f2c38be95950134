#pragma once
// The flybarless gyro: three rate loops that turn a commanded rotation rate into a control
// output in [-1, 1]. Elevator holds the rate about the body's z axis (flip), aileron about
// its x axis (roll), tail about its y axis (pirouette), with a feed-forward of collective
// pitch changes into the tail. Rates are rad/s in the body's own axes.
//
// The flight scene controller adds an FBL to its object, hands it the centre-of-gravity body
// (setFBl_CG) and calls initialize once; the flight step then calls getElevTorq, getAilTorq
// and getRud every physics step. Gains, errors and integrals are process-wide (static): a
// new flight goes on with the integrals and previous errors the last one left.
//
// Gains file: "<heliName>_FBL" in the settings folder "Helis", keys kI_rud, kP_rud (stored
// 1000 times larger than used), kI_cyclic (integral gain of both cyclic loops), kP_elev,
// kP_ail. Missing keys take the built-in helicopter defaults.
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {
class RigidBody;
}

class FBL : public engine::Component {
public:
    void setFBl_CG(engine::RigidBody* rb) { heliCG_rb = rb; }
    // Reads the gains of the current helicopter; logs "FBL init".
    void initialize();

    // Elevator loop: rotRate is the commanded rate about the body's z axis (rad/s),
    // deltaTime the physics step (s, above 0). Returns -1..1.
    float getElevTorq(float rotRate, float deltaTime);
    // Aileron loop about the body's x axis.
    float getAilTorq(float rotRate, float deltaTime);
    // Tail loop about the body's y axis; Pitch is the collective stick (-1..1). The cyclic
    // arguments are accepted and not used.
    float getRud(float rotRate, float Pitch, float Cyclic_ail, float Cyclic_elev, float deltaTime);

    float getErSumElev() const { return errSum_elev; }
    float getErSumAil() const { return errSum_ail; }
    float getErSumRud() const { return errSum_rud; }
    float getErrorRud() const { return e_rud; }
    float getPcomp() const { return outp_comp; }
    float getOutPrud() const { return outP_rud; }
    float getOutIrud() const { return outI_rud; }
    float getOutDrud() const { return outD_rud; }
    float getRudOutput() const { return output_rud; }

    // Stored only; the loops do not use them.
    void setAutorotation(float autor) { autorotation = autor; }
    void setTime(float dt) { deltaTime = dt; }
    void Collision() { collision = true; }
    void closeLogger() {}
    // Sets every process-wide value that is not a finite number to 0, with one warning naming
    // them; finite values are kept.
    static void resetNonFinite();

    std::string heliName;
    float Flip_rate = 0.0f;  // last measured rate about body z, rad/s
    float Roll_rate = 0.0f;  // last measured rate about body x, rad/s
    bool collision = false;
    engine::RigidBody* heliCG_rb = nullptr;  // the measured body; none reads as 0 rates
    float Piro_rate = 0.0f;                  // last measured rate about body y, rad/s
    float Pitch_last = 0.0f;                 // collective of the previous tail call
    float p_comp = 1.0f;                     // limit of the pitch compensation
    float outp_comp = 0.0f;                  // pitch compensation of the last tail call

    // Process-wide state.
    static inline float e_elev = 0.0f, last_e_elev = 0.0f;
    static inline float errSum_elev = 0.0f;
    static inline float dErr_elev = 0.0f;
    static inline float kP_elev = 0.3f, kI_elev = 5.0f, kD_elev = 0.0005f;
    static inline float e_ail = 0.0f, last_e_ail = 0.0f;
    static inline float errSum_ail = 0.0f;
    static inline float dErr_ail = 0.0f;
    static inline float kP_ail = 0.15f, kI_ail = 5.0f, kD_ail = 0.0005f;
    static inline float autorotation = 1.0f;  // stored by setAutorotation only
    static inline float deltaTime = 0.0f;     // stored by setTime only, s
    static inline float output = 0.0f;        // last elevator or aileron result
    static inline float e_rud = 0.0f, last_e_rud = 0.0f;
    static inline float errSum_rud = 0.0f;
    static inline float dErr_rud = 0.0f;
    static inline float kP_rud = 80.0f, kI_rud = 70.0f, kD_rud = 0.0f;
    static inline float outP_rud = 0.0f, outI_rud = 0.0f, outD_rud = 0.0f;
    static inline float output_rud = 0.0f;

private:
    // The body's angular velocity in its own axes (rad/s); zero without a body.
    glm::vec3 bodyRates() const;
};
