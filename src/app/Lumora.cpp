// The program body, shared by the program and the scenario driver.
#include "app/Lumora.h"

#include "app/Lumora0.h"
#include "app/Lumora1.h"
#include "vcl/Application.h"

// Takes over the backend, creates the main window before the about box, blocks in the message loop
// until it ends, and nulls both global form pointers only after the application has shut down.
int Lumora(std::unique_ptr<vcl::TBackend> backend, int showCommand) {
  vcl::StartApplication(std::move(backend));
  vcl::Application->SetStartShowCommand(showCommand);
  vcl::Application->SetTitle("Picture Viewer");
  vcl::Application->SetHelpFile("Lumora.hlp");
  vcl::Application->CreateForm(MainWnd);
  vcl::Application->CreateForm(AboutBox);
  vcl::Application->Run();
  vcl::EndApplication();
  MainWnd = nullptr;
  AboutBox = nullptr;
  return 0;
}
