#pragma once
// The calculator's window: its controls come from the stored definition
// "TFORM1"; this class holds the references to them and the click handlers.
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TForm1 : public vcl::TForm {
    Q_OBJECT
    Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
    Q_PROPERTY(vcl::TPanel* Panel2 MEMBER Panel2)
    Q_PROPERTY(vcl::TEdit* Edit1 MEMBER Edit1)
    Q_PROPERTY(vcl::TLabel* Label1 MEMBER Label1)
    Q_PROPERTY(vcl::TPanel* Panel4 MEMBER Panel4)
    Q_PROPERTY(vcl::TLabel* Label2 MEMBER Label2)
    Q_PROPERTY(vcl::TLabel* Label3 MEMBER Label3)
    Q_PROPERTY(vcl::TBitBtn* BitBtn1 MEMBER BitBtn1)
    Q_PROPERTY(vcl::TPanel* Panel5 MEMBER Panel5)
    Q_PROPERTY(vcl::TBitBtn* BitBtn2 MEMBER BitBtn2)
    Q_PROPERTY(vcl::TBitBtn* BitBtn3 MEMBER BitBtn3)
    Q_PROPERTY(vcl::TBitBtn* BitBtn4 MEMBER BitBtn4)
public:
    vcl::TPanel* Panel1 = nullptr;
    vcl::TPanel* Panel2 = nullptr;
    vcl::TEdit* Edit1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TPanel* Panel4 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TBitBtn* BitBtn1 = nullptr;
    vcl::TPanel* Panel5 = nullptr;
    vcl::TBitBtn* BitBtn2 = nullptr;
    vcl::TBitBtn* BitBtn3 = nullptr;
    vcl::TBitBtn* BitBtn4 = nullptr;

    Q_INVOKABLE void BitBtn1Click(QObject* Sender);
    Q_INVOKABLE void BitBtn3Click(QObject* Sender);
    Q_INVOKABLE void BitBtn2Click(QObject* Sender);
    Q_INVOKABLE void BitBtn4Click(QObject* Sender);

    explicit TForm1(QWidget* Owner);
};

extern TForm1* Form1;
