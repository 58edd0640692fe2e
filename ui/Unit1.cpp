#include "ui/Unit1.h"

#include <string>

#include "tax/Irg2008.h"
#include "tax/Money.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* Owner) : vcl::TForm(Owner) { vcl::InitInheritedComponent(this); }

// Calcul: the amount in the field, its tax in the result label. A text that
// is not an amount raises here, before anything is written.
void TForm1::BitBtn1Click(QObject* /*Sender*/) {
    const std::string text = Edit1->Text().toStdString();
    const tax::TMoney amount = tax::TextToMoney(text);
    const tax::TMoney irg = tax::ComputeIrg2008(amount);
    Label3->SetCaption(QString::fromStdString(tax::MoneyToText(irg)));
}

// Fermer.
void TForm1::BitBtn3Click(QObject* /*Sender*/) { RequestClose(); }

// Effacer.
void TForm1::BitBtn2Click(QObject* /*Sender*/) {
    Edit1->SetText(QStringLiteral("0"));
    Label3->SetCaption(QStringLiteral("0"));
}

// A propos: nothing to show.
void TForm1::BitBtn4Click(QObject* /*Sender*/) {}
