#pragma once
// The band's peer: a window of our class "TPanel" that paints its bevels,
// its colour and its caption, and takes its children's notifications.
#include "vcl/core/StdCtrls.h"
#include "vcl/win32/Controls.h"

namespace vcl::win32 {

class TWinPanel final : public TWinControl {
public:
    explicit TWinPanel(core::TPanel& panel);

    std::string CurrentText() const override { return panel_.Caption(); }
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Paint();
    // A right click that reached the band: its copyable label under the point.
    bool CopyMenu(WPARAM wp, LPARAM lp);

    core::TPanel& panel_;
};

} // namespace vcl::win32
