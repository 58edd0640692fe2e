// irg2008: the I.R.G calculator's window.
#include "ui/Unit1.h"
#include "vcl/Application.h"

using vcl::Application;

int main(int argc, char* argv[]) {
    // StartUp comes first and Exit last, so Application is used only between the two calls.
    vcl::TApplication::StartUp(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    vcl::TApplication::Exit();
}
