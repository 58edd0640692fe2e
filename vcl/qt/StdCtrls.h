#pragma once
// The label's widget: an opaque one-line text. The field's widget: a
// one-line edit with a sunken border that holds at most TEdit::kTextLimit
// characters, whatever way the text comes in.
#include <QLabel>
#include <QLineEdit>

#include "vcl/core/StdCtrls.h"
#include "vcl/qt/Controls.h"

namespace vcl::qt {

// The form's copy key for its copyable label: Ctrl+C stays the field's.
constexpr auto kCopyKey = Qt::CTRL | Qt::SHIFT | Qt::Key_C;

class TQtLabel : public QLabel, public TQtControl {
    Q_OBJECT
public:
    explicit TQtLabel(core::TLabel& label);
    void TextChanged() override;

protected:
    // A copyable label's menu: "Copier".
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    core::TLabel& label_;
};

class TQtEdit : public QLineEdit, public TQtControl {
    Q_OBJECT
public:
    explicit TQtEdit(core::TEdit& edit);

    void TextChanged() override;
    void ColorChanged() override;
    std::string Text() const override { return text().toStdString(); }
    void SelectAll() override;
    // A whole new text from outside the keyboard (a screen reader's edit).
    void SetText(const QString& text) { edit_.SetText(text.toStdString()); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void FontApplied() override;

private:
    void ApplyBiDiMode();
    // Whether `inserted` fits in place of the selection; if not, the refusal
    // is reported and false returned.
    bool Fits(qsizetype inserted);
    // Pastes the clipboard if it fits.
    void PasteChecked();

    core::TEdit& edit_;
};

} // namespace vcl::qt
