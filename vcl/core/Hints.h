#pragma once
// The hint over a control, on every platform: when the pointer has rested
// on a control with a hint for kHintPause it shows below the pointer, stays
// kHintHidePause, and goes; once one has shown, the next control's hint
// comes at once ("next at once") until input interrupts or the pointer
// leaves. The backend translates its pointer, input and timer events into
// the calls below and gives the window and the timers (THintSurface).
#include <string>

namespace vcl::core {

class TControl;

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

enum class THintTimer { Show, Hide };

// What a platform gives the hint: one window, two one-shot timers.
class THintSurface {
public:
    virtual ~THintSurface() = default;
    // The hint window with the hint `text` of `control`, its top left corner
    // at `at` in screen pixels; where the control's window reads right to
    // left, the text too, and its top right corner there.
    virtual void ShowHintWindow(const TControl& control, const std::string& text, TPoint at) = 0;
    virtual void HideHintWindow() = 0;
    // A timer started again replaces the one running; TimerElapsed comes once.
    virtual void StartTimer(THintTimer timer, int milliseconds) = 0;
    virtual void StopTimer(THintTimer timer) = 0;
    // Whether the control's form is the active window (a hint only shows there).
    virtual bool FormActive(const TControl& control) = 0;
};

class THints {
public:
    explicit THints(THintSurface& surface) : surface_(surface) {}
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // The pointer moved to `at` over `control` (null: over none of ours).
    void PointerMoved(TControl* control, TPoint at);
    // The pointer left the program's windows.
    void PointerLeft() { Cancel(); }
    // A key, a button, the wheel, or the window losing activation: the hint
    // goes and the next control waits the full pause again.
    void Interrupted();
    void TimerElapsed(THintTimer timer);
    // A control going away is never shown again.
    void Forget(const TControl* control);

    // The control under the pointer whose hint is (or will be) shown.
    const TControl* Control() const { return control_; }

private:
    void Show();
    void Cancel();

    THintSurface& surface_;
    bool enabled_ = false;
    TControl* control_ = nullptr;
    TPoint at_;
    bool active_ = false; // a hint showed and no input since: the next at once
};

// The application's hints, on the backend's surface (TBackend::HintSurface);
// null when the backend has none.
THints* Hints();
// For a control going away (THints::Forget), without making the hints.
void ForgetHintControl(const TControl* control);

} // namespace vcl::core
