#pragma once
// The label's peer: a STATIC control, with the copy menu of a copyable
// label. The field's peer: an EDIT control that holds at most the field's
// limit, a paste past it refused whole.
#include "vcl/core/StdCtrls.h"
#include "vcl/win32/Controls.h"

namespace vcl::win32 {

class TWinLabel final : public TWinControl {
public:
    explicit TWinLabel(core::TLabel& label);
    ~TWinLabel() override { ForgetLiveRegion(Hwnd()); }

    std::string CurrentText() const override { return label_.Caption(); }
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // The menu of a copyable label with a text, at the screen point `lp` of
    // WM_CONTEXTMENU; false when `hwnd` is no such label or the menu came
    // from the keyboard (a label never has the focus).
    static bool CopyMenu(HWND hwnd, LPARAM lp);

private:
    core::TLabel& label_;
};

class TWinEdit final : public TWinControl {
public:
    explicit TWinEdit(core::TEdit& edit);

    std::string CurrentText() const override { return edit_.AssignedText(); }
    void Command(WORD code) override;
    void SelectAll() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // Whether a paste of the clipboard fits in place of the selection (a
    // refusal past the field's own limit is reported).
    bool PasteFits();

    core::TEdit& edit_;
};

} // namespace vcl::win32
