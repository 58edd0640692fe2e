#include "ui/Unit1.h"

#include <string>

#include "tax/Irg2008.h"
#include "tax/Money.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(vcl::TComponent* Owner) : vcl::TForm(Owner) { vcl::InitInheritedComponent(this); }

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
    const tax::TMoney amount = tax::TextToMoney(text);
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
