// The Win32 backend in process, under Wine: a form read from a definition
// gets Windows' own controls, and the loop's key messages, translated for
// the form's keyboard, move the focus, click and edit as the core's table
// says (tests/vcl/core/KeysTest.cpp holds the whole table).
#include <gtest/gtest.h>

#include "vcl/core/Application.h"
#include "vcl/core/FormReader.h"
#include "vcl/core/Forms.h"
#include "vcl/core/StdCtrls.h"
#include "vcl/win32/Win32.h"

using namespace vcl::core;

namespace {

class TPeerForm : public TForm {
public:
    using TForm::TForm;
    int clicks = 0;
    void Clicked(TObject*) { ++clicks; }
    const TPublished* Published() const override {
        static const auto table = TPublished::Of<TPeerForm>("TPeerForm").Handler("Clicked", &TPeerForm::Clicked);
        return &table;
    }
};

const char* const kDefinition = "object Form1: TPeerForm\n"
                                "  ClientWidth = 200\n"
                                "  ClientHeight = 60\n"
                                "  BorderStyle = bsDialog\n"
                                "  Caption = 'Form1'\n"
                                "  object Band1: TPanel\n"
                                "    Width = 200\n"
                                "    Height = 60\n"
                                "    object Label1: TLabel\n"
                                "      Left = 4\n"
                                "      Top = 4\n"
                                "      Caption = 'Montant'\n"
                                "    end\n"
                                "    object Edit1: TEdit\n"
                                "      Left = 80\n"
                                "      Top = 4\n"
                                "      Width = 100\n"
                                "      Text = '0.00'\n"
                                "      TabOrder = 0\n"
                                "    end\n"
                                "    object Go: TBitBtn\n"
                                "      Left = 80\n"
                                "      Top = 30\n"
                                "      Width = 80\n"
                                "      Height = 25\n"
                                "      Caption = '&Calcul'\n"
                                "      TabOrder = 1\n"
                                "      OnClick = Clicked\n"
                                "    end\n"
                                "  end\n"
                                "end\n";

HWND Hwnd(TComponent* c) { return static_cast<HWND>(dynamic_cast<TControl*>(c)->Peer()->Handle()); }

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// A key message as the loop takes it: offered to the form first, then
// translated and dispatched unless it was taken; then what it posted.
void Key(HWND hwnd, UINT message, WPARAM key) {
    MSG msg{hwnd, message, key, 0, 0, {}};
    if (!vcl::win32::PreTranslate(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

TEST(Win32Peers, AFormOfWindowsOwnControlsAndItsKeyboard) {
    int argc = 0;
    TApplication::StartUp(argc, nullptr);
    TPeerForm form(nullptr);
    ReadForm(&form, kDefinition);
    form.CreateHandle();
    const HWND window = Hwnd(&form), edit = Hwnd(form.FindComponent("Edit1")),
               button = Hwnd(form.FindComponent("Go"));
    EXPECT_EQ(ClassOf(window), L"TForm");
    EXPECT_EQ(ClassOf(Hwnd(form.FindComponent("Band1"))), L"TPanel");
    EXPECT_EQ(ClassOf(Hwnd(form.FindComponent("Label1"))), L"Static");
    EXPECT_EQ(ClassOf(edit), L"Edit");
    EXPECT_EQ(ClassOf(button), L"Button");

    // The first activation: the field, its whole text selected.
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    ASSERT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 4}));

    // Up in the field moves as Left.
    SendMessageW(edit, EM_SETSEL, 4, 4);
    Key(edit, WM_KEYDOWN, VK_UP);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{3, 3}));
    // Tab: the button; Enter clicks it; Tab wraps to the field, selected.
    Key(edit, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), button);
    Key(button, WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(form.clicks, 1);
    Key(button, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 4}));
    // Alt+C from the field clicks; the letter alone is typed there.
    Key(edit, WM_SYSCHAR, 'c');
    EXPECT_EQ(form.clicks, 2);
    Key(edit, WM_CHAR, '7');
    EXPECT_EQ(dynamic_cast<TEdit*>(form.FindComponent("Edit1"))->Text(), "7");
    EXPECT_EQ(form.clicks, 2);
    ShowWindow(window, SW_HIDE);
}

} // namespace
