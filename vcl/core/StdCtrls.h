#pragma once
// TLabel: an opaque one-line text that sizes itself to its text.
// TEdit: a one-line field with a sunken border whose height follows its font.
// TPanel: a band filled with its colour, framed by bevels, with a centred caption.
// TBitBtn: a push button with a caption (no picture) that runs OnClick.
#include <functional>
#include <string>
#include <vector>

#include "vcl/core/Controls.h"
#include "vcl/core/Keys.h"

namespace vcl::core {

class TLabel : public TControl {
public:
    TLabel(TComponent* owner, TControl* parent);
    const std::string& Caption() const { return caption_; }
    // An equal text changes nothing: no repaint, no resize.
    void SetCaption(const std::string& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    // The control the label names, for screen readers.
    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control) { focusControl_ = control; }
    // The text can be copied as shown: a menu on the label (kCopyCaption),
    // and the form's copy key (TForm::CopyableLabel) wherever the focus is.
    // Stored in the form definition (Copyable = True): a clerk pastes a
    // result into the payroll rather than retyping it.
    bool Copyable() const { return copyable_; }
    void SetCopyable(bool on) { copyable_ = on; }
    // Puts the caption on the system's clipboard.
    void CopyToClipboard() const;
    // A new text is spoken by screen readers while the focus stays where
    // it is (a polite live region), through TBackend::Announce; an equal
    // text, an empty one or a hidden label says nothing. Stored in the form
    // definition (Announced = True), as the result is.
    bool Announced() const { return announced_; }
    void SetAnnounced(bool on) { announced_ = on; }

    void Loaded() override;
    const TPropertyInfo* FindProperty(std::string_view name) const override;

protected:
    void FontChanged() override { AdjustBounds(); }

private:
    void AdjustBounds();
    std::string caption_;
    bool autoSize_ = true;
    bool transparent_ = false;
    bool loaded_ = false;
    bool copyable_ = false;
    bool announced_ = false;
    TControl* focusControl_ = nullptr;
};

// The menu entry that copies a copyable label, and the screen reader's name
// for that action.
extern const char* const kCopyCaption;     // "&Copier"
extern const char* const kCopyActionName;  // "Copier"
extern const char* const kCopyDescription; // what the action does, for a screen reader

class TEdit : public TControl {
public:
    TEdit(TComponent* owner, TControl* parent);
    // The text as the user sees it (the peer's, once it exists).
    std::string Text() const;
    // An equal text changes nothing: caret and selection stay.
    void SetText(const std::string& text);
    // The text last set by the program (what a new peer starts with).
    const std::string& AssignedText() const { return text_; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on) { hideSelection_ = on; }
    // 0: no limit but kTextLimit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    // The limit the field enforces: MaxLength when set below kTextLimit.
    int EffectiveLimit() const;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    TBiDiMode BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode mode);
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool on) { parentBiDiMode_ = on; }
    // Right to left in effect: asked for, and the system reads that way.
    bool UseRightToLeftReading() const override;
    bool CanFocus() const override { return Visible() && Enabled(); }

    void Loaded() override;
    const TPropertyInfo* FindProperty(std::string_view name) const override;

    // The most characters the field holds, whatever MaxLength says; an edit
    // that would go beyond it is refused whole, with TooLongMessage.
    static constexpr int kTextLimit = 10000;
    static const char* const TooLongMessage;
    // Reports the refusal as the error of an event (the field stays as it was).
    void ReportTooLong();
    // Whether `inserted` characters fit in place of `selected` of the
    // `length` the field holds (a paste, a drop); if not, the refusal is
    // reported and the insert must not happen.
    bool InsertFits(std::size_t length, std::size_t selected, std::size_t inserted);
    // The focus arrived (`windowActive`: in an active window): whether the
    // whole text is selected. By the keyboard, or at the window's first
    // activation, so that typing replaces it; a click only places the caret.
    bool SelectsOnFocus(TFocusCause cause, bool windowActive);

protected:
    void FontChanged() override { AdjustHeight(); }

private:
    void AdjustHeight();
    std::string text_;
    bool autoSize_ = true;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    int maxLength_ = 0;
    bool readOnly_ = false;
    TBiDiMode biDiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;
    bool loaded_ = false;
    bool activatedBefore_ = false;
};

class TPanel : public TControl {
public:
    TPanel(TComponent* owner, TControl* parent);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut cut) { bevelOuter_ = cut; }
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut cut) { bevelInner_ = cut; }
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width) { bevelWidth_ = width; }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width) { borderWidth_ = width; }
    // The width of the frame drawn inward from each edge: bevels and border.
    int Inset() const;
    // The band painted into a client area of width x height: its frame
    // (the outer bevel, the border, the inner bevel; each ring's top and
    // left in one colour, its bottom and right, corners included, in the
    // other) and then its face, as rectangles filled in this order. The
    // caption is drawn inside the last (the face).
    struct TFill {
        TRect rect;
        TColor color;
    };
    std::vector<TFill> Fills(int width, int height) const;
    const TPropertyInfo* FindProperty(std::string_view name) const override;

private:
    std::string caption_;
    TAlignment alignment_ = taCenter;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
};

class TBitBtn : public TControl {
public:
    TBitBtn(TComponent* owner, TControl* parent);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    char32_t Accelerator() const override;
    bool CanFocus() const override { return Visible() && Enabled(); }
    // Runs OnClick at once, under the application's error guard.
    void Click() override;
    bool SetEvent(std::string_view name, TNotifyEvent handler) override;
    const TPropertyInfo* FindProperty(std::string_view name) const override;

private:
    std::string caption_;
    TNotifyEvent onClick_;
};

} // namespace vcl::core
