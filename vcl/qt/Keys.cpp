/*
 * Turns Qt key presses into core strokes and lets the form decide on each before the focused
 * control sees it. The application-wide filter finds the form and the focused control with
 * TargetOf, translates the event with StrokeOf, and acts on the answer of KeyDown: let the event
 * through, swallow it, or send an arrow key in its place. ShortcutToForm takes the same route for
 * a letter that arrived as a shortcut, building the stroke by hand. Nothing is filtered until
 * InstallFormKeys has run with an application in place.
 */
#include "vcl/qt/Keys.h"

#include <QApplication>
#include <QKeyEvent>

#include "vcl/qt/Forms.h"

namespace vcl::qt {

namespace {

// The form a widget is in and the control the focus is on (null: the form
// itself has it).
struct TTarget {
    core::TForm* form = nullptr;
    core::TControl* focused = nullptr;
};

// Both members stay null for a null widget or a window that is not one of our forms, so callers
// test `form` alone.
TTarget TargetOf(QWidget* widget) {
    auto* form = widget != nullptr ? dynamic_cast<TQtForm*>(TQtControl::Of(widget->window())) : nullptr;
    if (form == nullptr)
        return {};
    TQtControl* peer = TQtControl::Around(widget);
    core::TControl* focused = peer != nullptr ? &peer->Control() : nullptr;
    return {&form->Form(), focused == &form->Form() ? nullptr : focused};
}

class TFormKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Once, for the widget that has the focus, not again as an ignored
        // key goes up to its parents.
        QWidget* focus = QApplication::focusWidget();
        // With no focus widget the window itself stands in for it, so a form without a focused
        // control still gets its keys.
        if (widget != (focus != nullptr ? focus : widget->window()))
            return false;
        const TTarget target = TargetOf(widget);
        if (target.form == nullptr)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const core::TKeyAnswer answer = target.form->KeyDown(StrokeOf(*key), target.focused);
        switch (answer.kind) {
        case core::TKeyAnswer::Pass:
            return false;
        case core::TKeyAnswer::Done:
            // Qt stops offering a key to the parents only if it was both handled and accepted, so
            // the return value alone is not enough.
            key->accept();
            return true;
        case core::TKeyAnswer::PassAs: {
            QKeyEvent as(key->type(), answer.as == core::TKey::Left ? Qt::Key_Left : Qt::Key_Right, key->modifiers(),
                         key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(), QString(),
                         key->isAutoRepeat(), static_cast<quint16>(key->count()));
            // The substitute passes through this filter too and is put to the form again as Left
            // or Right; KeyDown must not answer PassAs to that, or the sending would never end.
            QCoreApplication::sendEvent(widget, &as);
            // The original takes over the arrow's result, so a key the control ignored still goes
            // on to its parents.
            key->setAccepted(as.isAccepted());
            return true;
        }
        }
        return false;
    }
};

} // namespace

core::TKeyStroke StrokeOf(const QKeyEvent& event) {
    core::TKeyStroke k;
    const Qt::KeyboardModifiers mods = event.modifiers();
    k.shift = (mods & Qt::ShiftModifier) != 0;
    k.ctrl = (mods & Qt::ControlModifier) != 0;
    k.alt = (mods & Qt::AltModifier) != 0;
    switch (event.key()) {
    case Qt::Key_Tab: k.key = core::TKey::Tab; return k;
    // Qt reports Shift+Tab as a key of its own; here it becomes Tab with shift set.
    case Qt::Key_Backtab: k.key = core::TKey::Tab; k.shift = true; return k;
    case Qt::Key_Return:
    case Qt::Key_Enter: k.key = core::TKey::Enter; return k;
    case Qt::Key_Escape: k.key = core::TKey::Escape; return k;
    case Qt::Key_Left: k.key = core::TKey::Left; return k;
    case Qt::Key_Up: k.key = core::TKey::Up; return k;
    case Qt::Key_Right: k.key = core::TKey::Right; return k;
    case Qt::Key_Down: k.key = core::TKey::Down; return k;
    default: break;
    }
    // With Ctrl a letter gives a control character: the key names it.
    const QString text = event.text();
    // Ctrl+S has the text 0x13, so the letter is taken from the key code and is upper case: 'S'. A
    // plain s falls to the next branch and stays 's'.
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z && (k.ctrl || text.isEmpty())) {
        k.key = core::TKey::Character;
        k.character = static_cast<char32_t>('A' + (event.key() - Qt::Key_A));
    } else if (!text.isEmpty() && text[0].isPrint()) {
        k.key = core::TKey::Character;
        k.character = text.toUcs4().value(0);
    }
    return k;
}

// A call before the application exists does nothing and leaves a later one free to install;
// repeated calls add no second filter.
void InstallFormKeys() {
    static TFormKeys* keys = nullptr;
    if (keys == nullptr && qApp != nullptr) {
        keys = new TFormKeys(qApp);
        qApp->installEventFilter(keys);
    }
}

void ShortcutToForm(QWidget* target, int key) {
    const TTarget where = TargetOf(target);
    // In this range Qt's key codes equal the ASCII characters, which the cast below relies on:
    // Key_S is 0x53, 'S'. Space and keys beyond '~' are dropped.
    if (where.form == nullptr || key <= Qt::Key_Space || key > Qt::Key_AsciiTilde)
        return;
    // The focus may be in another window; its control is passed on only if it belongs to the same
    // form.
    const TTarget focus = TargetOf(QApplication::focusWidget());
    core::TKeyStroke k;
    k.key = core::TKey::Character;
    k.character = static_cast<char32_t>(key);
    k.alt = true;
    where.form->KeyDown(k, focus.form == where.form ? focus.focused : nullptr);
}

} // namespace vcl::qt
