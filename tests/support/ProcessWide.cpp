#include "support/ProcessWide.h"

#include "rotor/CollisionDetector.h"
#include "rotor/FBL.h"
#include "rotor/Motor.h"

namespace testsupport {

void resetFlightProcessWide()
{
    Motor::rpm_r = 0;
    Motor::e = Motor::last_e = Motor::output = Motor::errSum = Motor::dErr = 0;
    Motor::pwm = 0;
    FBL::e_elev = FBL::last_e_elev = FBL::errSum_elev = FBL::dErr_elev = 0;
    FBL::e_ail = FBL::last_e_ail = FBL::errSum_ail = FBL::dErr_ail = 0;
    FBL::e_rud = FBL::last_e_rud = FBL::errSum_rud = FBL::dErr_rud = 0;
    FBL::outP_rud = FBL::outI_rud = FBL::outD_rud = FBL::output_rud = FBL::output = 0;
    CollisionDetector::crash_main_rotor = false;
    CollisionDetector::collision = false;
}

}  // namespace testsupport
