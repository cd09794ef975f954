// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HandlerFailure.h"

#include <QString>

#include <exception>
#include <utility>

// Runs the numbered steps of one handler run. A failing step is reported with the
// handler's location and the step's number, then the handler goes on with the next step.
class HandlerGuard {
public:
    HandlerGuard(const QString& window, const QString& handler);

    const QString& location() const { return location_; }
    int currentStep() const { return step_; }

    template <typename F>
    void step(int number, F&& body) {
        step_ = number;
        try {
            std::forward<F>(body)();
        } catch (...) {
            report(std::current_exception());
        }
    }

    // A condition test: when the test itself fails, the guarded branch is entered.
    template <typename F>
    bool test(int number, F&& condition) {
        step_ = number;
        try {
            return std::forward<F>(condition)();
        } catch (...) {
            report(std::current_exception());
            return true;
        }
    }

private:
    void report(std::exception_ptr failure) const;

    QString location_;
    int step_ = 0;
};

// Runs a handler body outside the guarded table: failures are swallowed, never fatal.
template <typename F>
void Quietly(F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (...) {
    }
}
