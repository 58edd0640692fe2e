#pragma once
// TForm: a top-level window whose layout is a stored form definition. It
// owns its controls, keeps the tab cycle, handles the keys its focused
// control leaves alone, and scales itself to the screen once loaded.
#include <QList>
#include <QWidget>

#include "vcl/Controls.h"
#include "vcl/core/Published.h"

namespace vcl {

class TForm;
// A form class's published fields and handlers (see vcl/core/Published.h).
using TPublished = core::TPublishedTable<TForm, QObject>;

class TForm : public QWidget, public TControl {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(vcl::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
    Q_PROPERTY(int TextHeight READ TextHeight WRITE SetTextHeight)
    Q_PROPERTY(bool Scaled READ Scaled WRITE SetScaled)
public:
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    // What the form class publishes to the form reader, in its own table;
    // null for a class that publishes through Qt's meta-object instead.
    virtual const TPublished* Published() const { return nullptr; }

    int ClientWidth() const { return clientWidth_; }
    void SetClientWidth(int width);
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int height);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
    int TextHeight() const { return textHeight_; }
    void SetTextHeight(int height) { textHeight_ = height; }
    bool Scaled() const { return scaled_; }
    void SetScaled(bool on) { scaled_ = on; }

    // The close request: on the application's main window it ends the main
    // loop without asking; another form is just closed.
    void RequestClose();

    // The tab stops in cycle order: the form's controls by TabOrder, depth
    // first through the containers.
    QList<QWidget*> TabCycle() const;
    // Moves the focus along the cycle, wrapping around.
    void SelectNext(QWidget* current, bool forward);
    // Moves the focus to the next control of the same parent that can take
    // it, wrapping around; tab stops do not matter.
    void SelectNextInParent(QWidget* current, bool forward);
    // A visible, enabled control whose "&" character matches ch, if any.
    TControl* FindAccelerator(QChar ch) const;

    // After the whole definition is read: the form's scale to the screen.
    void Loaded() override;

    // Every control of the form in creation order.
    QList<TControl*> Controls() const;

    // A label that outgrew its band, or shrank back: the window widens just
    // enough to show every label whole inside its band's bevel, the bands
    // that span the window widening with it; once all fit again it returns
    // to its designed ClientWidth. Controls keep their places.
    void FitLabels();
    // How much wider than designed the window is now.
    int ExtraWidth() const { return extraWidth_; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void ColorChanged() override { update(); }

private:
    void ApplyFrame();
    void ScaleToScreen();

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TBorderStyle borderStyle_ = bsSizeable;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool scaled_ = true;
    bool activatedOnce_ = false;
    int extraWidth_ = 0;
};

// Reads the stored definition of form's class into the form: its controls,
// their properties and events; then every component's Loaded.
void InitInheritedComponent(TForm* form);

} // namespace vcl
