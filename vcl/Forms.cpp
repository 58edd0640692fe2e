#include "vcl/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "vcl/Application.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl {

namespace {

// The controls directly inside `container`, by TabOrder then creation.
QList<TControl*> ChildrenInTabOrder(const QWidget* container) {
    QList<TControl*> list;
    for (QObject* child : container->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            if (TControl* c = TControl::Of(w))
                list.append(c);
    std::stable_sort(list.begin(), list.end(), [](const TControl* a, const TControl* b) {
        if (a->TabOrder() != b->TabOrder())
            return a->TabOrder() < b->TabOrder();
        return a->CreationIndex() < b->CreationIndex();
    });
    return list;
}

void CollectTabStops(const QWidget* container, QList<QWidget*>& out) {
    for (TControl* c : ChildrenInTabOrder(container)) {
        if (c->TabStop() && c->CanFocus())
            out.append(c->Widget());
        CollectTabStops(c->Widget(), out);
    }
}

void CollectControls(const QWidget* container, QList<TControl*>& out) {
    for (QObject* child : container->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            if (TControl* c = TControl::Of(w)) {
                out.append(c);
                CollectControls(w, out);
            }
}

// The control that holds the focus widget (itself, or a control around it).
QWidget* ControlOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (TControl::Of(w))
            return w;
    return nullptr;
}

} // namespace

// Here rather than with TControl, so that the base needs no derived class.
TForm* TControl::ParentForm() const { return qobject_cast<TForm*>(Widget()->window()); }

TForm::TForm(QWidget* owner) : QWidget(owner, Qt::Window), TControl(this) {
    InitControls();
    // Only the amount field may read right to left; the window never mirrors.
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_DeleteOnClose, false);
    SetColor(clBtnFace);
}

TForm::~TForm() = default;

void TForm::SetClientWidth(int width) {
    clientWidth_ = width;
    ApplyFrame();
}

void TForm::SetClientHeight(int height) {
    clientHeight_ = height;
    ApplyFrame();
}

void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    ApplyFrame();
}

void TForm::ApplyFrame() {
    const QPoint at = pos();
    if (borderStyle_ == bsDialog || borderStyle_ == bsSingle || borderStyle_ == bsToolWindow) {
        // A fixed frame with a title and the close button only.
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (borderStyle_ == bsSingle)
            flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        if (windowFlags() != flags)
            setWindowFlags(flags);
        setFixedSize(clientWidth_, clientHeight_);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(clientWidth_, clientHeight_);
    }
    move(at);
}

void TForm::RequestClose() {
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        hide();
}

void TForm::closeEvent(QCloseEvent* event) {
    // The exit sequence closes what is left; every other close is a request.
    if (Application && Application->Terminated()) {
        event->accept();
        return;
    }
    event->ignore();
    RequestClose();
}

QList<QWidget*> TForm::TabCycle() const {
    QList<QWidget*> cycle;
    CollectTabStops(this, cycle);
    return cycle;
}

QList<TControl*> TForm::Controls() const {
    QList<TControl*> list;
    CollectControls(this, list);
    std::stable_sort(list.begin(), list.end(), [](const TControl* a, const TControl* b) {
        return a->CreationIndex() < b->CreationIndex();
    });
    return list;
}

void TForm::SelectNext(QWidget* current, bool forward) {
    const QList<QWidget*> cycle = TabCycle();
    if (cycle.isEmpty())
        return;
    const qsizetype n = cycle.size();
    const qsizetype at = cycle.indexOf(ControlOf(current));
    qsizetype next;
    if (at < 0)
        next = forward ? 0 : n - 1;
    else
        next = (at + (forward ? 1 : n - 1)) % n;
    cycle[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TForm::SelectNextInParent(QWidget* current, bool forward) {
    QWidget* control = ControlOf(current);
    if (!control || !control->parentWidget())
        return;
    QList<QWidget*> candidates;
    for (TControl* c : ChildrenInTabOrder(control->parentWidget()))
        if (c->CanFocus())
            candidates.append(c->Widget());
    const qsizetype at = candidates.indexOf(control);
    if (at < 0 || candidates.size() < 2)
        return;
    const qsizetype n = candidates.size();
    candidates[(at + (forward ? 1 : n - 1)) % n]->setFocus(forward ? Qt::TabFocusReason
                                                                   : Qt::BacktabFocusReason);
}

TControl* TForm::FindAccelerator(QChar ch) const {
    const QChar wanted = ch.toUpper();
    for (QWidget* widget : findChildren<QWidget*>())
        if (TControl* control = TControl::Of(widget);
            control != nullptr && control->Accelerator() == wanted && widget->isVisible() && widget->isEnabled())
            return control;
    return nullptr;
}

bool TForm::focusNextPrevChild(bool next) {
    SelectNext(QApplication::focusWidget(), next);
    return true;
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // Only characters the focused control did not take arrive here: a
    // button's accelerator letter clicks that button, with Alt or without
    // (Alt with the bare letter comes as a shortcut and never reaches here).
    const Qt::KeyboardModifiers mods = event->modifiers();
    const QString text = event->text();
    if (!(mods & Qt::ControlModifier) && text.size() == 1 && text[0].isPrint()) {
        if (TControl* control = FindAccelerator(text[0]))
            control->Click();
        event->accept();
        return;
    }
    event->ignore();
}

void TForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activatedOnce_) {
        activatedOnce_ = true;
        const QList<QWidget*> cycle = TabCycle();
        QWidget* focus = focusWidget();
        if (!cycle.isEmpty() && (!focus || !cycle.contains(ControlOf(focus))))
            cycle.first()->setFocus(Qt::ActiveWindowFocusReason);
    }
    QWidget::changeEvent(event);
}

void TForm::FitLabels() {
    // A band spans the window when it starts at its left edge and is as wide
    // as its client area (designed width plus what it has grown by).
    const int spanning = clientWidth_ + extraWidth_;
    auto spans = [&](const QWidget* band) { return band->x() == 0 && band->width() == spanning; };
    int extra = 0;
    for (TLabel* label : findChildren<TLabel*>()) {
        auto* band = qobject_cast<TPanel*>(label->parentWidget());
        if (band == nullptr || band->parentWidget() != this || !spans(band) || label->isHidden() ||
            !label->AutoSize())
            continue;
        const int overflow = label->x() + label->width() - clientWidth_;
        // A label that shows whole stays as it is drawn, even over the bevel.
        if (overflow > 0)
            extra = std::max(extra, overflow + band->Inset());
    }
    if (extra == extraWidth_)
        return;
    for (QObject* child : children())
        if (auto* band = qobject_cast<QWidget*>(child); band != nullptr && !band->isWindow() && spans(band))
            band->resize(clientWidth_ + extra, band->height());
    extraWidth_ = extra;
    // Min = max keeps the frame fixed; a window manager reads the new size
    // hints together with the new size.
    setFixedSize(clientWidth_ + extra, clientHeight_);
}

void TForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BrushColor());
}

void TForm::Loaded() {
    if (scaled_)
        ScaleToScreen();
}

void TForm::ScaleToScreen() {
    const int screenPpi = ScreenPixelsPerInch();
    TFont* font = Font();
    font->SetPixelsPerInch(screenPpi);
    if (screenPpi == pixelsPerInch_)
        return;
    // The design's text height belongs to the font it was made with; measure
    // the font that stands in for it at the design resolution instead, so
    // that only a change of resolution rescales the layout.
    const int designHeight = QFontMetrics(font->ToQFont()).height();
    font->SetHeight(MulDiv(font->Height(), screenPpi, pixelsPerInch_));
    const int screenHeight = QFontMetrics(font->ToQFont()).height();
    if (screenHeight == designHeight || designHeight <= 0)
        return;
    for (TControl* c : Controls())
        c->ScaleBy(screenHeight, designHeight);
    SetClientWidth(MulDiv(clientWidth_, screenHeight, designHeight));
    SetClientHeight(MulDiv(clientHeight_, screenHeight, designHeight));
}

} // namespace vcl
