#pragma once
// TLabel: an opaque one-line text that sizes itself to its text.
// TEdit: a one-line field with a sunken border whose height follows its font.
#include <QLabel>
#include <QLineEdit>

#include "vcl/Controls.h"

namespace vcl {

class TLabel : public QLabel, public TControl {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QWidget* FocusControl READ FocusControl WRITE SetFocusControl)
public:
    explicit TLabel(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    // An equal text changes nothing: no repaint, no resize.
    void SetCaption(const QString& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    // The control the label names, for screen readers.
    QWidget* FocusControl() const { return buddy(); }
    void SetFocusControl(QWidget* control);

    void Loaded() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void FontChanged() override { AdjustBounds(); }

private:
    void AdjustBounds();

    bool autoSize_ = true;
    bool transparent_ = false;
    bool loaded_ = false;
};

class TEdit : public QLineEdit, public TControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(vcl::TBiDiMode BiDiMode READ BiDiMode WRITE SetBiDiMode)
    Q_PROPERTY(bool ParentBiDiMode READ ParentBiDiMode WRITE SetParentBiDiMode)
public:
    explicit TEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    // An equal text changes nothing: caret and selection stay.
    void SetText(const QString& text);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on);
    // 0: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    TBiDiMode BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode mode);
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool on) { parentBiDiMode_ = on; }
    // Right to left in effect: asked for, and the system read that way when
    // the field was set up.
    bool UseRightToLeftReading() const override;

    void Loaded() override;

    // The most characters the field holds, whatever MaxLength says: far
    // above any amount, and low enough that every key, caret blink and
    // Calcul stays cheap, for any script (the field lays out its whole text
    // each time: 10000 accented letters take about 15 ms here, 32767 about 45).
    // An edit that would go beyond it is refused whole, with TooLongMessage.
    static constexpr int kTextLimit = 10000;
    static const char* const TooLongMessage;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void FontChanged() override;
    void ColorChanged() override;

private:
    void AdjustHeight();
    void ApplyBiDiMode();
    // Whether `inserted` fits in place of the selection; if not, the refusal
    // is reported and false returned.
    bool Fits(qsizetype inserted);
    // Pastes the clipboard if it fits.
    void PasteChecked();
    void ReportTooLong();

    bool autoSize_ = true;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    int maxLength_ = 0;
    TBiDiMode biDiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;
    bool loaded_ = false;
    bool activatedBefore_ = false;
};

} // namespace vcl
