#pragma once
// The Windows side of a control: its peer, a window that shows one control
// of the component model (vcl/core) and is told of its changes. Each kind
// of control has its peer class (TWinForm, TWinPanel, TWinLabel, TWinEdit,
// TWinBitBtn), made by the backend when the form's windows are created; the
// state stays in the control, which the peer reads when it creates, paints
// or sizes its window. Events come back the Windows way: a band or a form
// receives its children's WM_COMMAND, WM_DRAWITEM and WM_CTLCOLOR* and hands
// each to the child's peer (Command, DrawItem, CtlColor); every other
// message of a window reaches its own peer's WndProc.
#include "vcl/win32/Win32.h"

namespace vcl::win32 {

class TWinControl : public core::TControlPeer {
public:
    ~TWinControl() override;
    TWinControl(const TWinControl&) = delete;
    TWinControl& operator=(const TWinControl&) = delete;

    core::TControl& Control() const { return control_; }
    HWND Hwnd() const { return hwnd_; }
    // The peer whose window `hwnd` is, or null.
    static TWinControl* Of(HWND hwnd);

    void BoundsChanged() override;
    void TextChanged() override;
    void FontChanged() override;
    void ColorChanged() override { InvalidateRect(hwnd_, nullptr, TRUE); }
    void VisibleChanged() override;
    void EnabledChanged() override { EnableWindow(hwnd_, control_.Enabled() ? TRUE : FALSE); }
    bool Focused() const override { return GetFocus() == hwnd_; }
    void SetFocus() override { ::SetFocus(hwnd_); }
    void FocusByKeyboard(bool) override { ::SetFocus(hwnd_); }
    std::string Text() const override;
    void* Handle() const override { return hwnd_; }

    // The text the window shows, from its control.
    virtual std::string CurrentText() const = 0;

    // What the window's parent received for it: a notification code of
    // WM_COMMAND, WM_DRAWITEM (true when drawn), WM_CTLCOLOR* (the brush; the
    // control's painted colours by default).
    virtual void Command(WORD /*code*/) {}
    virtual bool DrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
    virtual HBRUSH CtlColor(HDC dc);
    // Every message of the window; the window class's own handling by default.
    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }

    // The window procedure of our window classes and of the subclassed
    // controls: the message to the window's peer, under the guard.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

protected:
    explicit TWinControl(core::TControl& control) : control_(control) {}
    // A child window of the control's parent, at the control's bounds, with
    // its text, id (100 + creation index) and font, then attached.
    void CreateChild(DWORD exStyle, const wchar_t* className, DWORD style, bool subclass);
    // The window made: known as this peer's, tagged with the control's name
    // (kNameProperty), subclassed when it is one of Windows' own controls.
    void Attach(HWND hwnd, bool subclass);
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);
    // The children's notifications a band or form hands to their peers;
    // true when `msg` was one.
    static bool ChildNotification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

private:
    core::TControl& control_;
    HWND hwnd_ = nullptr;
    WNDPROC original_ = nullptr;
    ATOM nameAtom_ = 0;
};

// The window property that holds a control's name as a global atom, so that
// another process (an automation or test tool) finds the control by name.
extern const wchar_t* const kNameProperty;

} // namespace vcl::win32
