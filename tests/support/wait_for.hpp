// Runs one task on the runtime's workers and waits for its value.
#pragma once

#include <exception>
#include <future>
#include <utility>

#include "core/runtime.hpp"

namespace kestrovane::testing {

template <class T>
Task<void> deliver_to(Task<T> task, std::promise<T>* done) {
    try {
        done->set_value(co_await std::move(task));
    } catch (...) {
        done->set_exception(std::current_exception());
    }
}

template <class T>
T wait_for(Runtime& runtime, Task<T> task) {
    std::promise<T> done;
    auto answer = done.get_future();
    runtime.spawn(deliver_to(std::move(task), &done));
    return answer.get();
}

}  // namespace kestrovane::testing
