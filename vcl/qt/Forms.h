#pragma once
// The form's window: a top-level widget with the form's frame, caption and
// colour. Its keys and its first activation are the core form's
// (TForm::KeyDown, TForm::Activated).
#include <QWidget>

#include "vcl/core/Forms.h"
#include "vcl/qt/Controls.h"

namespace vcl::qt {

class TQtForm : public QWidget, public TQtControl {
    Q_OBJECT
public:
    explicit TQtForm(core::TForm& form);
    ~TQtForm() override;

    core::TForm& Form() const { return form_; }

    // The tab stops' widgets in cycle order.
    QList<QWidget*> TabCycle() const;

    // The control whose "&" letter is `ch`, in either case, or nullptr.
    core::TControl* FindAccelerator(QChar ch) const { return form_.FindAccelerator(ch.toUpper().unicode()); }

    void BoundsChanged() override;
    void TextChanged() override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A window grown past its screen's work area moves back inside, so that
    // every digit of a wide result is on screen.
    void KeepOnScreen();

    core::TForm& form_;
};

} // namespace vcl::qt
