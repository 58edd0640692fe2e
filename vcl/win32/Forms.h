#pragma once
// The form's peer: a captioned window of our class "TForm", owned by the
// application's own window; its close request, activation, focus and
// background.
#include "vcl/core/Forms.h"
#include "vcl/win32/Controls.h"

namespace vcl::win32 {

class TWinForm final : public TWinControl {
public:
    explicit TWinForm(core::TForm& form);

    void BoundsChanged() override;
    void VisibleChanged() override;
    std::string CurrentText() const override { return form_.Caption(); }
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

    static DWORD Style() { return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN; }
    static DWORD ExStyle() { return WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT; }

private:
    // A window that grew past the edge of its monitor's work area moves
    // back inside, so that every digit of a wide result is on screen.
    void KeepOnScreen();
    LRESULT Activate(WPARAM wp);

    core::TForm& form_;
    bool activatedOnce_ = false;
    bool painted_ = false; // the first paint is done: the form clips its children
    HWND lastFocus_ = nullptr;
};

} // namespace vcl::win32
