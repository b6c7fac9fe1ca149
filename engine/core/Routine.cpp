/*
 * Ties each co_await to the record of the routine the engine is currently running. A timed or
 * conditional wait stores the suspended handle and its wake condition in that record. Awaiting
 * another routine involves no wait: control passes straight into the child, and the child's final
 * suspend passes it back to the parent.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"

namespace eng {
namespace {

RoutineRecord* Current(const char* what) {
    Engine* e = Engine::TryGet();
    RoutineRecord* r = e ? e->currentRoutine() : nullptr;
    if (!r) Log::Errorf("co_await {} outside a started routine; start it with StartRoutine", what);
    return r;
}

void Wait(coro::coroutine_handle<> h, WaitKind kind, double wakeAt, const char* what) {
    RoutineRecord* r = Current(what);
    if (!r) return;
    r->current = h;
    r->waitKind = static_cast<int>(kind);
    r->wakeAt = wakeAt;
    r->waitFrame = Engine::Get().time().frameCount;
}

}  // namespace

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
    // Returning the parent's handle resumes it at once. The outermost routine has no parent, and
    // the no-op handle gives control back to whoever resumed it.
    if (auto p = h.promise().parent) return p;
    return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. The exception stops here, so an awaiting parent goes on
        // as if the child had returned.
        throw;
    } catch (const std::exception& ex) {
        Log::Errorf("Routine ended by an exception: {}", ex.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Starts the child by returning its handle: it runs at once, up to its own first wait.
coro::coroutine_handle<> Routine::await_suspend(coro::coroutine_handle<> awaiting) noexcept {
    h_.promise().parent = awaiting;
    if (Engine* e = Engine::TryGet())
        if (RoutineRecord* r = e->currentRoutine()) r->current = h_;
    return h_;
}

void NextFrame::await_suspend(coro::coroutine_handle<> h) const { Wait(h, WaitKind::NextFrame, 0, "NextFrame"); }

void Seconds::await_suspend(coro::coroutine_handle<> h) const {
    Engine* e = Engine::TryGet();
    // The wake time is absolute: at game time 10, Seconds{0.5f} wakes at 10.5.
    Wait(h, WaitKind::GameSeconds, (e ? e->time().time : 0) + seconds, "Seconds");
}

void RealSeconds::await_suspend(coro::coroutine_handle<> h) const {
    Engine* e = Engine::TryGet();
    Wait(h, WaitKind::RealSeconds, (e ? e->time().unscaledTime : 0) + seconds, "RealSeconds");
}

void WaitUntil::await_suspend(coro::coroutine_handle<> h) const {
    Wait(h, WaitKind::Until, 0, "WaitUntil");
    if (RoutineRecord* r = Engine::Get().currentRoutine()) {
        r->condition = condition;
        // Both condition waits use WaitKind::Until, and this flag alone tells them apart, so each
        // must set it.
        r->conditionWhile = false;
    }
}

void WaitWhile::await_suspend(coro::coroutine_handle<> h) const {
    Wait(h, WaitKind::Until, 0, "WaitWhile");
    if (RoutineRecord* r = Engine::Get().currentRoutine()) {
        r->condition = condition;
        r->conditionWhile = true;
    }
}

}  // namespace eng
