// The asynchronous runtime: worker threads that run command tasks as
// coroutines, and a separate blocking pool for file work, so that a slow disk
// never holds up a command that only waits on the network.
#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/dispatch.hpp>
#include <asio/post.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>

#include "base/result.hpp"

namespace kestrovane {

template <class T>
using Task = asio::awaitable<T>;

class Runtime {
public:
    Runtime(unsigned workers, unsigned blocking_threads);
    Runtime();  // sizes both pools from the machine's cores
    ~Runtime();

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    asio::thread_pool::executor_type executor() { return workers_.get_executor(); }
    asio::thread_pool::executor_type blocking_executor() { return blocking_.get_executor(); }

    // Starts a task on the worker threads; nobody waits for it.
    void spawn(Task<void> task) { asio::co_spawn(workers_, std::move(task), asio::detached); }

    // Runs `job` (returning a Result) on the blocking pool and resumes the
    // awaiting task, on its own executor, with the job's result. A job that
    // dies with an exception is a lost background job: "background task failed".
    //
    // Bind the job to a named variable before awaiting this: g++ 12 destroys
    // a lambda temporary inside a co_await expression twice.
    //     auto job = [path] { return platform::remove_file(path); };
    //     auto removed = co_await runtime.run_blocking(std::move(job));
    template <class F>
    auto run_blocking(F job) {
        using R = std::invoke_result_t<F&>;
        return asio::async_initiate<const asio::use_awaitable_t<>, void(R)>(
            [this](auto handler, F job) {
                auto executor = asio::get_associated_executor(handler, workers_.get_executor());
                asio::post(blocking_, [handler = std::move(handler), job = std::move(job), executor]() mutable {
                    std::optional<R> result;
                    try {
                        result.emplace(job());
                    } catch (...) {
                        result.emplace(fail("background task failed"));
                    }
                    asio::dispatch(executor, [handler = std::move(handler), result = std::move(result)]() mutable {
                        std::move(handler)(std::move(*result));
                    });
                });
            },
            asio::use_awaitable, std::move(job));
    }

    // Stops both pools; tasks still running are dropped without an answer.
    void stop();

private:
    asio::thread_pool workers_;
    asio::thread_pool blocking_;
};

}  // namespace kestrovane
