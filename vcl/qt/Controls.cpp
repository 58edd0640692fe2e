// The peers' shared part and the Qt backend itself: which widget class
// shows which control, text measured as the widgets lay it out, the screen's
// resolution, the reading direction.
#include "vcl/qt/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>
#include <memory>

#include "rtl/Exception.h"
#include "vcl/core/Forms.h"
#include "vcl/core/StdCtrls.h"
#include "vcl/qt/Accessibility.h"
#include "vcl/qt/Buttons.h"
#include "vcl/qt/ExtCtrls.h"
#include "vcl/qt/Forms.h"
#include "vcl/qt/Hints.h"
#include "vcl/qt/Platform.h"
#include "vcl/qt/StdCtrls.h"

namespace vcl::qt {

namespace {
int rightToLeftForced = -1;
} // namespace

TQtControl::TQtControl(QWidget* self, core::TControl& control) : self_(self), control_(control) {}

TQtControl::~TQtControl() = default;

TQtControl* TQtControl::Of(QWidget* widget) { return dynamic_cast<TQtControl*>(widget); }

QWidget* TQtControl::WidgetOf(const core::TControl* control) {
    return control != nullptr && control->Peer() != nullptr ? static_cast<QWidget*>(control->Peer()->Handle())
                                                            : nullptr;
}

TQtControl* TQtControl::Around(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (TQtControl* c = Of(w))
            return c;
    return nullptr;
}

TQtForm* TQtControl::ParentForm() const { return dynamic_cast<TQtForm*>(self_->window()); }

void TQtControl::Init() {
    self_->setObjectName(QString::fromStdString(control_.Name()));
    // The hint machinery follows the pointer over every control.
    self_->setMouseTracking(true);
    if (!control_.ParentFont()) {
        self_->setFont(QFontOf(control_.Font()));
        FontApplied();
    }
    if (!self_->isWindow()) {
        BoundsChanged();
        if (!control_.Visible())
            self_->hide();
    }
    if (!control_.Enabled())
        self_->setEnabled(false);
    // A label names the control it is the FocusControl of, for screen
    // readers: whichever of the two gets its window last ties them.
    const core::TForm* form = control_.ParentForm();
    if (form == nullptr)
        return;
    auto widget = [this](const core::TControl* c) { return c == &control_ ? self_ : WidgetOf(c); };
    for (core::TControl* c : form->Controls())
        if (const auto* label = dynamic_cast<const core::TLabel*>(c);
            label != nullptr && label->FocusControl() != nullptr &&
            (label == &control_ || label->FocusControl() == &control_))
            if (auto* shown = qobject_cast<QLabel*>(widget(label)))
                if (QWidget* named = widget(label->FocusControl()))
                    shown->setBuddy(named);
}

void TQtControl::BoundsChanged() {
    self_->setGeometry(control_.Left(), control_.Top(), control_.Width(), control_.Height());
}

void TQtControl::FontChanged() {
    self_->setFont(QFontOf(control_.Font()));
    FontApplied();
    self_->update();
}

void TQtControl::VisibleChanged() {
    if (!self_->isWindow())
        self_->setVisible(control_.Visible());
    else if (!control_.Visible())
        self_->hide();
}

// A fractional resolution is rounded, so 95.6 gives 96; the same 96 is the fallback when there is
// no primary screen.
int ScreenPixelsPerInch() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 96;
}

bool SysLocaleRightToLeft() {
    if (rightToLeftForced >= 0)
        return rightToLeftForced == 1;
    // Evaluated at the first call that is not forced, then kept: a later change of layout
    // direction or locale has no effect, and going back to -1 returns this stored answer.
    static const bool system = QGuiApplication::layoutDirection() == Qt::RightToLeft ||
                               QLocale().textDirection() == Qt::RightToLeft;
    return system;
}

void SetSysLocaleRightToLeft(int forced) { rightToLeftForced = forced; }

void InitControls() {
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    // The desktop's palette is the system's colours (a dark or high-contrast
    // scheme through the platform theme) and is left to Qt, which follows its
    // changes; without one the style's classic colours stand in.
    const bool desktopGivesNone = IsMadeUpPalette(QGuiApplication::palette());
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
        if (desktopGivesNone)
            QApplication::setPalette(style->standardPalette());
    }
}

bool HighContrast() {
    // Asked at every paint: measured again only when the palette changed.
    static qint64 seen = 0;
    static bool high = false;
    const QPalette now = QApplication::palette();
    if (now.cacheKey() != seen) {
        seen = now.cacheKey();
        high = IsHighContrastPalette(now);
    }
    return high;
}

QColor TQtControl::BrushColor() const { return ColorToQColor(control_.PaintedBrushColor()); }

QColor TQtControl::TextColor() const { return ColorToQColor(control_.PaintedTextColor()); }

namespace {

class TQtBackend final : public core::TBackend {
public:
    std::unique_ptr<core::TControlPeer> CreatePeer(core::TControl& control) override {
        InitControls();
        if (auto* form = dynamic_cast<core::TForm*>(&control))
            return std::make_unique<TQtForm>(*form);
        if (auto* panel = dynamic_cast<core::TPanel*>(&control))
            return std::make_unique<TQtPanel>(*panel);
        if (auto* label = dynamic_cast<core::TLabel*>(&control))
            return std::make_unique<TQtLabel>(*label);
        if (auto* edit = dynamic_cast<core::TEdit*>(&control))
            return std::make_unique<TQtEdit>(*edit);
        if (auto* button = dynamic_cast<core::TBitBtn*>(&control))
            return std::make_unique<TQtBitBtn>(*button);
        throw rtl::Exception("Impossible de créer la fenêtre de " + control.Name());
    }
    int ScreenPixelsPerInch() override { return qt::ScreenPixelsPerInch(); }
    core::TSize TextExtent(const core::TFont& font, std::string_view text) override {
        InitControls();
        const QSize size = QFontMetrics(QFontOf(font)).size(
            kLabelTextFlags, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        return {size.width(), size.height()};
    }
    int LineHeight(const core::TFont& font) override {
        InitControls();
        return QFontMetrics(QFontOf(font)).height();
    }
    // Qt's line height: a measured "0" here would carry the leading.
    int TextHeight(const core::TFont& font) override { return LineHeight(font); }
    bool SysLocaleRightToLeft() override { return qt::SysLocaleRightToLeft(); }
    // The screen's available geometry, in the same logical pixels as the
    // window's frame; empty where a client has no position (Wayland).
    core::TRect WorkAreaOf(const core::TControl& form) override {
        const QWidget* window = TQtControl::WidgetOf(&form);
        if (window == nullptr || !WindowsPlaceThemselves() || window->screen() == nullptr)
            return {};
        const QRect area = window->screen()->availableGeometry();
        core::TRect rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
        // Scaled by a fraction (Xft.dpi 144: 1.5), a logical edge can stand
        // for half a device pixel past the screen's: a pixel short of it then.
        const qreal ratio = window->devicePixelRatioF();
        auto fractional = [ratio](int edge) { return !qFuzzyCompare(edge * ratio, std::round(edge * ratio)); };
        if (fractional(rect.right))
            --rect.right;
        if (fractional(rect.bottom))
            --rect.bottom;
        return rect;
    }
    bool HighContrast() override { return qt::HighContrast(); }
    core::THintSurface* HintSurface() override { return qt::HintSurface(); }
    std::optional<std::string> FormResource(std::string_view name) override { return qt::FormResource(name); }
    void Announce(const core::TControl& control, const std::string& text) override {
        AnnounceText(TQtControl::WidgetOf(&control), QString::fromStdString(text));
    }
    bool SetClipboardText(const std::string& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr)
            return false;
        const QString shown = QString::fromStdString(text);
        clipboard->setText(shown, QClipboard::Clipboard);
        // Where the system has one, the selection too: a middle click pastes it.
        if (clipboard->supportsSelection())
            clipboard->setText(shown, QClipboard::Selection);
        return true;
    }
    void CancelMouseCapture() override {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
    }
};

} // namespace

core::TBackend& QtBackend() {
    static TQtBackend backend;
    return backend;
}

} // namespace vcl::qt
