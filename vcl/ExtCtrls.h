/*
 * Declares a panel that is at once a Qt widget and a TControl, and publishes its settings as
 * capitalised Qt properties, the form in which a form definition can set them by name. The getters
 * return the stored fields, the setters also cause a repaint, and paintEvent turns the fields into
 * the picture.
 */
#pragma once
// TPanel: a band filled with its colour, framed by bevels, with a centred caption.
#include <QWidget>

#include "vcl/Controls.h"

namespace vcl {

class TPanel : public QWidget, public TControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(vcl::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(vcl::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(vcl::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
public:
    explicit TPanel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut cut);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    // The width of the frame drawn inward from each edge: bevels and border.
    int Inset() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    TAlignment alignment_ = taCenter;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    // One width serves both bevels: at 2, with both cuts set and a border of 1, Inset gives 2 + 1
    // + 2 = 5.
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
};

} // namespace vcl
