#include "ui/Unit1.h"

#include <string>

#include "rtl/Exception.h"
#include "tax/Irg2008.h"
#include "tax/Money.h"

TForm1* Form1 = nullptr;

namespace {

// The field's text as an amount. The conversion stops at a NUL, as at the end
// of a C string; in the field a NUL can only be pasted, and the text with it
// is no amount. The message shows each NUL as \0, as the batch tool does, so
// that the box stays readable and shows where it was.
tax::TMoney FieldAmount(const std::string& text) {
    if (text.find('\0') == std::string::npos)
        return tax::TextToMoney(text);
    std::string shown;
    shown.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\0')
            shown += "\\0";
        else
            shown += c;
    }
    throw rtl::EConvertError(tax::ConvertErrorMessage(shown));
}

} // namespace

TForm1::TForm1(vcl::TComponent* Owner) : vcl::TForm(Owner) {
    vcl::InitInheritedComponent(this);
}

const vcl::TPublished* TForm1::Published() const {
    static const auto table = vcl::TPublished::Of<TForm1>("TForm1")
                                  .Field("Panel1", &TForm1::Panel1)
                                  .Field("Panel2", &TForm1::Panel2)
                                  .Field("Edit1", &TForm1::Edit1)
                                  .Field("Label1", &TForm1::Label1)
                                  .Field("Panel4", &TForm1::Panel4)
                                  .Field("Label2", &TForm1::Label2)
                                  .Field("Label3", &TForm1::Label3)
                                  .Field("BitBtn1", &TForm1::BitBtn1)
                                  .Field("Panel5", &TForm1::Panel5)
                                  .Field("BitBtn2", &TForm1::BitBtn2)
                                  .Field("BitBtn3", &TForm1::BitBtn3)
                                  .Field("BitBtn4", &TForm1::BitBtn4)
                                  .Handler("BitBtn1Click", &TForm1::BitBtn1Click)
                                  .Handler("BitBtn3Click", &TForm1::BitBtn3Click)
                                  .Handler("BitBtn2Click", &TForm1::BitBtn2Click)
                                  .Handler("BitBtn4Click", &TForm1::BitBtn4Click);
    return &table;
}

// Calcul: the amount in the field, its tax in the result label. A text that
// is not an amount raises here, before anything is written.
void TForm1::BitBtn1Click(vcl::TObject* /*Sender*/) {
    const std::string text = vcl::ToUtf8(Edit1->Text());
    const tax::TMoney amount = FieldAmount(text);
    const tax::TMoney irg = tax::ComputeIrg2008(amount);
    Label3->SetCaption(vcl::FromUtf8(tax::MoneyToText(irg)));
}

// Fermer.
void TForm1::BitBtn3Click(vcl::TObject* /*Sender*/) { RequestClose(); }

// Effacer.
void TForm1::BitBtn2Click(vcl::TObject* /*Sender*/) {
    Edit1->SetText(vcl::FromUtf8("0"));
    Label3->SetCaption(vcl::FromUtf8("0"));
}

// A propos: nothing to show.
void TForm1::BitBtn4Click(vcl::TObject* /*Sender*/) {}
