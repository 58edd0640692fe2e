#pragma once
// The Qt side of a control: a widget that shows one control of the component
// model (vcl/core) and is told of its changes. Each kind of control has its
// widget class (a form, a band, a label, the field, a button), made by the
// backend when the form's windows are created; the state stays in the
// control, which the widget reads whenever it paints or lays out.
#include <QColor>
#include <QString>
#include <QWidget>
#include <string>

#include "vcl/core/Controls.h"
#include "vcl/qt/Graphics.h"

namespace vcl::qt {

class TQtForm;

class TQtControl : public core::TControlPeer {
public:
    TQtControl(QWidget* self, core::TControl& control);
    ~TQtControl() override;
    TQtControl(const TQtControl&) = delete;
    TQtControl& operator=(const TQtControl&) = delete;

    QWidget* Widget() const { return self_; }
    core::TControl& Control() const { return control_; }
    // The peer a widget is, or nullptr.
    static TQtControl* Of(QWidget* widget);
    // The widget of a control whose window exists, or nullptr.
    static QWidget* WidgetOf(const core::TControl* control);
    // The peer holding a widget: itself, or the nearest around it.
    static TQtControl* Around(QWidget* widget);
    TQtForm* ParentForm() const;

    // The hint the control carries itself.
    QString Hint() const { return QString::fromStdString(control_.Hint()); }
    // The colour the control paints its background with, and its text's:
    // under high contrast the system's in place of the form's plain ones.
    QColor BrushColor() const;
    QColor TextColor() const;

    void BoundsChanged() override;
    void TextChanged() override { self_->update(); }
    void FontChanged() override;
    void ColorChanged() override { self_->update(); }
    void VisibleChanged() override;
    void EnabledChanged() override { self_->setEnabled(control_.Enabled()); }
    bool Focused() const override { return self_->hasFocus(); }
    void SetFocus() override { self_->setFocus(Qt::OtherFocusReason); }
    void FocusByKeyboard(bool forward) override {
        self_->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    void FocusOnActivation() override { self_->setFocus(Qt::ActiveWindowFocusReason); }
    std::string Text() const override { return {}; }
    void* Handle() const override { return self_; }

protected:
    // The control's current state, pushed at once: the end of every widget
    // class's constructor.
    void Init();
    // The control's own font reached the widget (an inherited one comes
    // through Qt's own font propagation).
    virtual void FontApplied() {}

private:
    QWidget* self_;
    core::TControl& control_;
};

// The screen's resolution in pixels per inch (a test may set another
// through core::SetScreenPixelsPerInch).
int ScreenPixelsPerInch();
// Whether the system reads right to left: the application's layout direction
// or the locale's text direction, checked once; a test may force it.
bool SysLocaleRightToLeft();
void SetSysLocaleRightToLeft(int forced); // -1 the system's, 0 no, 1 yes

// The look of every form: the "Windows" style, with the desktop's palette
// or, when it gives none, the style's classic one; "MS Sans Serif" stands for
// a sans-serif family that exists here.
void InitControls();
// The desktop's palette is a high-contrast scheme (IsHighContrastPalette).
bool HighContrast();

// The stored definition of a form class: a Qt resource.
std::optional<std::string> FormResource(std::string_view name);
// The component model's backend on Qt.
core::TBackend& QtBackend();

// The flags every label's line is laid out and measured with.
constexpr int kLabelTextFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic;

} // namespace vcl::qt
