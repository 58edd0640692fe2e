#pragma once
// The band's widget: filled with its colour, framed by bevels, with its
// caption centred.
#include <QWidget>

#include "vcl/core/StdCtrls.h"
#include "vcl/qt/Controls.h"

namespace vcl::qt {

class TPanel : public QWidget, public TControl {
    Q_OBJECT
public:
    explicit TPanel(core::TPanel& panel);
    QString Caption() const { return QString::fromStdString(panel_.Caption()); }
    void TextChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    core::TPanel& panel_;
};

} // namespace vcl::qt
