#pragma once
// TBitBtn: a push button with a caption (no picture), drawn in the classic
// way, that runs its OnClick handler under the application's error guard.
#include <QPushButton>

#include "vcl/Controls.h"

namespace vcl {

class TBitBtn : public QPushButton, public TControl, public IEventSource {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    // The character after a single "&", upper-cased; null when none.
    QChar Accelerator() const override;

    // Runs the OnClick handler at once, as a click would.
    void Click() override;

    bool SetEvent(std::string_view eventName, TNotifyEvent handler) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DoClick();

    TNotifyEvent onClick_;
};

} // namespace vcl
