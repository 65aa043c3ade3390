#pragma once

// A range of two floats; the ends are kept as given (the lower end may be the larger).
struct ValMinMax {
    float _min = 0.0f;
    float _max = 1.0f;

    ValMinMax() = default;
    ValMinMax(float min, float max) : _min(min), _max(max) {}

    // Uniform draw between the ends, both included (shared generator).
    float RandVal() const;
    // Uniform whole number from the truncated lower end to the truncated upper end, both included.
    int RandValI() const;
    float Dis() const { return _max - _min; }
};
