// TAboutBox: the About box with the product, the version and the maker's contact lines.
#pragma once

#include "vcl/Forms.h"

namespace vcl {
class TPanel;
class TBitBtn;
class TImage;
class TLabel;
}  // namespace vcl

class TAboutBox : public vcl::TForm {
 public:
  explicit TAboutBox(vcl::TComponent* AOwner);

  vcl::TPanel* Panel1 = nullptr;
  vcl::TBitBtn* OKButton = nullptr;
  vcl::TImage* ProgramIcon = nullptr;
  vcl::TLabel* ProductName = nullptr;
  vcl::TLabel* Copyright = nullptr;
  vcl::TLabel* Comments1 = nullptr;
  vcl::TLabel* Comments2 = nullptr;
  vcl::TLabel* Targetversion = nullptr;
  vcl::TLabel* Email = nullptr;
  vcl::TLabel* URL = nullptr;

  void FormCreate(vcl::TObject* Sender);
  void EmailClick(vcl::TObject* Sender);
  void URLClick(vcl::TObject* Sender);
};

extern TAboutBox* AboutBox;
