#pragma once
// The band's widget: filled with its colour, framed by bevels, with its
// caption centred.
#include <QWidget>

#include "vcl/core/StdCtrls.h"
#include "vcl/qt/Controls.h"

namespace vcl::qt {

class TQtPanel : public QWidget, public TQtControl {
    Q_OBJECT
public:
    explicit TQtPanel(core::TPanel& panel);
    QString Caption() const { return QString::fromStdString(panel_.Caption()); }
    void TextChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    core::TPanel& panel_;
};

} // namespace vcl::qt
