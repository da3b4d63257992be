// A value or one human-readable error text: the only way a command reports failure.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace kestrovane {

// The single error text that a failed Result carries.
struct Failure {
    std::string message;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    // Holds when the variant has its value alternative. value() and error() go through std::get,
    // which throws std::bad_variant_access on the other alternative, so test ok() first.
    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const std::string& error() const { return std::get<1>(state_).message; }
    Failure failure() const { return std::get<1>(state_); }

private:
    std::variant<T, Failure> state_;
};

// Keeps a flag instead of a variant. A default-built one is success and has an empty failure
// message.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    // Any Failure, even one with an empty message, makes the result not ok.
    Result(Failure failure) : failure_(std::move(failure)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return failure_.message; }
    Failure failure() const { return failure_; }

private:
    Failure failure_;
    bool ok_ = true;
};

}  // namespace kestrovane
