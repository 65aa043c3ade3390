#pragma once
// A member that a copy of its owner does not take over (it starts from its default value):
// registration flags and run-time state of components that Instantiate copies.
namespace engine::detail {

template <class T> struct Uncopied {
    T value{};
    Uncopied() = default;
    Uncopied(const Uncopied&) {}
    Uncopied& operator=(const Uncopied&) { return *this; }
    Uncopied& operator=(T v) {
        value = v;
        return *this;
    }
    operator T() const { return value; } // NOLINT(google-explicit-constructor)
};

} // namespace engine::detail
