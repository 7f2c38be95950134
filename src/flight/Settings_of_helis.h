#pragma once
// Built-in defaults of every helicopter: any value that a profile or gyro-gains file does not
// provide comes from Logo600, whatever the helicopter's name.
struct Settings_of_helis {
    struct Logo600 {
        // Profile (HeliProfile), in file order.
        static constexpr float mblade_length = 600.0f;  // mm
        static constexpr float mblade_width = 55.0f;    // mm
        static constexpr float tblade_length = 90.0f;   // mm
        static constexpr float tblade_width = 20.0f;    // mm
        static constexpr float Ic = 0.02f;              // rotor inertia figure of the motor model
        static constexpr float mass = 3.8f;             // kg
        static constexpr float Power_m = 2400.0f;       // motor power figure
        static constexpr float lift_factor = 0.7f;      // lift force multiplier
        static constexpr float Flip_rate_deg = 200.0f;  // deg/s
        static constexpr float Roll_rate_deg = 200.0f;  // deg/s
        static constexpr float Piro_rate_deg = 450.0f;  // deg/s
        static constexpr float Power_0_factor = 0.8f;
        static constexpr float Power_cyclic_factor = 1.4f;
        static constexpr float Power_pitch_factor = 1.2f;
        static constexpr float Power_tail_factor = 0.8f;
        static constexpr float Power_oversp_factor = 2.2f;
        static constexpr float Coef_drag_front = 1.45f;   // along body x
        static constexpr float Coef_drag_side = 1.35f;    // along body z
        static constexpr float Coef_drag_bottom = 0.82f;  // along body y
        static constexpr float Coef_onc_stream = 1.3f;
        static constexpr float thr_norm = 20.0f;     // % throttle
        static constexpr float thr_idle1 = 60.0f;    // % throttle
        static constexpr float thr_idle2 = 80.0f;    // % throttle
        static constexpr float rpm_max = 2600.0f;    // rpm
        static constexpr float rpm_norm = 1700.0f;   // rpm
        static constexpr float rpm_idle1 = 2000.0f;  // rpm
        static constexpr float rpm_idle2 = 2300.0f;  // rpm
        static constexpr float motor_vol = 0.8f;     // volume factor
        static constexpr float pitch_vol = 1.0f;     // volume factor
        static constexpr float cyclic_vol = 1.0f;    // volume factor
        static constexpr float tail_vol = 0.9f;      // volume factor

        // Gyro gains (the gyro's fallbacks).
        static constexpr float kI_rud = 60.0f;
        static constexpr float kP_rud = 80.0f;  // stored 1000 times larger than the gain the gyro uses
        static constexpr float kP_elev = 0.3f;
        static constexpr float kP_ail = 0.15f;
        static constexpr float kI_elev = 0.25f;  // integral gain of both cyclic loops
    };
};
