#pragma once
// The button's peer: an owner-drawn BUTTON control with the classic face;
// a click, its letter or Enter runs the button's command.
#include "vcl/core/StdCtrls.h"
#include "vcl/win32/Controls.h"

namespace vcl::win32 {

class TWinBitBtn final : public TWinControl {
public:
    explicit TWinBitBtn(core::TBitBtn& button);

    std::string CurrentText() const override { return button_.Caption(); }
    void Command(WORD code) override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    core::TBitBtn& button_;
};

} // namespace vcl::win32
