#pragma once
// TForm: a top-level window whose layout is a stored form definition. It
// owns its controls, keeps the tab cycle and the accelerators, widens for a
// label that outgrew its band, and scales itself to the screen once loaded.
#include <string>
#include <vector>

#include "vcl/core/Controls.h"
#include "vcl/core/Keys.h"
#include "vcl/core/Published.h"

namespace vcl::core {

class TForm;
class TLabel;
using TPublished = TPublishedTable<TForm, TObject>;

class TForm : public TControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    int ClientWidth() const { return clientWidth_; }
    void SetClientWidth(int width);
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int height);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
    int TextHeight() const { return textHeight_; }
    void SetTextHeight(int height) { textHeight_ = height; }
    bool Scaled() const { return scaled_; }
    void SetScaled(bool on) { scaled_ = on; }

    // What the form class publishes to the form reader; null: nothing.
    virtual const TPublished* Published() const { return nullptr; }

    // The close request: on the application's main window it ends the main
    // loop without asking; another form is just hidden.
    void RequestClose();

    // The tab stops in cycle order: the form's controls by TabOrder, depth
    // first through the containers.
    std::vector<TControl*> TabCycle() const;
    // The control after (or before) `current` in the cycle, wrapping.
    TControl* NextInCycle(const TControl* current, bool forward) const;
    // The next control of the same parent that can take the focus,
    // wrapping; tab stops do not matter. Null when there is none other.
    TControl* NextInParent(const TControl* current, bool forward) const;
    // A visible, enabled control whose "&" character matches ch.
    TControl* FindAccelerator(char32_t ch) const;
    // Every control of the form in creation order.
    std::vector<TControl*> Controls() const;
    // The label the copy key copies (Ctrl+Shift+C, which no field takes):
    // the first visible copyable label, or null.
    TLabel* CopyableLabel() const;

    // The form's keyboard (vcl/core/Keys.cpp), offered every key stroke
    // before `focused` (null: no control has the focus): the tab cycle, Enter
    // and the arrows on a button, Esc, the accelerators, the copy key, Up and
    // Down in the field.
    TKeyAnswer KeyDown(const TKeyStroke& stroke, TControl* focused);
    // The focus moved by the keyboard: a field that selects on arrival gets
    // its whole text selected, so that typing replaces it.
    static void FocusByKeyboard(TControl* control, bool forward = true);
    // The window became active; the first time, the focus goes to the first
    // control of the tab cycle unless a control of the cycle has it already.
    void Activated(const TControl* focused);

    // A label that outgrew its band, or shrank back: the window widens just
    // enough to show every label whole inside its band's bevel, the bands
    // that span the window widening with it; once all fit again it returns
    // to its designed ClientWidth.
    void FitLabels();
    int ExtraWidth() const { return extraWidth_; }

    // After the whole definition is read: the form's scale to the screen.
    void Loaded() override;
    bool CanFocus() const override { return false; }
    const TPropertyInfo* FindProperty(std::string_view name) const override;

private:
    void ScaleToScreen();
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TBorderStyle borderStyle_ = bsSizeable;
    std::string caption_;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool scaled_ = true;
    int extraWidth_ = 0;
    bool activatedOnce_ = false;
};

// Reads the stored definition of form's class into the form: its controls,
// their properties and events; then every component's Loaded.
void InitInheritedComponent(TForm* form);

} // namespace vcl::core
