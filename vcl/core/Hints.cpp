/*
 * Drives one hint window from pointer moves, interruptions and two timers. A move onto a new
 * control starts the Show timer, or shows at once while active_ is set; showing starts the Hide
 * timer. control_ and at_ carry the target from the move to the later Show.
 */
#include "vcl/core/Hints.h"

#include <memory>

#include "vcl/core/Controls.h"

namespace vcl::core {

void THints::SetEnabled(bool on) {
    enabled_ = on;
    if (!on)
        Cancel();
}

void THints::Cancel() {
    Interrupted();
    control_ = nullptr;
}

void THints::Interrupted() {
    surface_.StopTimer(THintTimer::Show);
    surface_.StopTimer(THintTimer::Hide);
    surface_.HideHintWindow();
    active_ = false;
}

void THints::PointerMoved(TControl* control, TPoint at) {
    if (!enabled_)
        return;
    at_ = at;
    if (control == nullptr || FindHintText(control).empty()) {
        Cancel();
        return;
    }
    // Moves within one control do not restart the pause, though at_ has already been updated.
    // control_ also outlives a hide or an interruption, so the same control does not show its hint
    // again until the pointer has left it.
    if (control == control_)
        return;
    control_ = control;
    surface_.StopTimer(THintTimer::Hide);
    surface_.HideHintWindow();
    if (active_)
        Show();
    else
        surface_.StartTimer(THintTimer::Show, kHintPause);
}

void THints::TimerElapsed(THintTimer timer) {
    if (timer == THintTimer::Show) {
        Show();
    } else {
        // Hidden by itself: not again on this control, but at once on the next.
        surface_.StopTimer(THintTimer::Hide);
        surface_.HideHintWindow();
    }
}

void THints::Show() {
    surface_.StopTimer(THintTimer::Show);
    const TControl* control = control_;
    if (control == nullptr || !control->HandleAllocated() || !surface_.FormActive(*control))
        return;
    const std::string text = FindHintText(control);
    if (text.empty())
        return;
    surface_.ShowHintWindow(*control, text, {at_.x, at_.y + HintScaled(kCursorHeight)});
    active_ = true;
    surface_.StartTimer(THintTimer::Hide, kHintHidePause);
}

void THints::Forget(const TControl* control) {
    // A Show timer still running finds control_ null and shows nothing.
    if (control != nullptr && control == control_)
        control_ = nullptr;
}

namespace {
std::unique_ptr<THints> hints;
} // namespace

THints* Hints() {
    if (!hints)
        if (THintSurface* surface = Backend().HintSurface())
            hints = std::make_unique<THints>(*surface);
    return hints.get();
}

void ForgetHintControl(const TControl* control) {
    if (hints)
        hints->Forget(control);
}

} // namespace vcl::core
