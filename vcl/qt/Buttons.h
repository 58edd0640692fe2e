#pragma once
// The button's widget: a push button drawn in the classic way; a click,
// Enter or its accelerator runs the control's OnClick at once.
#include <QPushButton>

#include "vcl/core/StdCtrls.h"
#include "vcl/qt/Controls.h"

namespace vcl::qt {

class TQtBitBtn : public QPushButton, public TQtControl {
    Q_OBJECT
public:
    explicit TQtBitBtn(core::TBitBtn& button);
    void TextChanged() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    core::TBitBtn& button_;
};

} // namespace vcl::qt
