#pragma once
// The calculator's window: its controls come from the stored definition
// "TFORM1"; this class holds the references to them and the click handlers.
// Written against the component framework's own names only, so that it
// builds on every backend of vcl/.
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/System.h"

class TForm1 : public vcl::TForm {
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

    void BitBtn1Click(vcl::TObject* Sender);
    void BitBtn3Click(vcl::TObject* Sender);
    void BitBtn2Click(vcl::TObject* Sender);
    void BitBtn4Click(vcl::TObject* Sender);

    explicit TForm1(vcl::TComponent* Owner);

    // The fields and handlers above, by name, for the form reader.
    const vcl::TPublished* Published() const override;
};

extern TForm1* Form1;
