#pragma once
// The motor, gyro and strike values that outlive a flight scene, set as at process start, so
// that each flight of a test starts alike.
namespace testsupport {

void resetFlightProcessWide();

}  // namespace testsupport
