// Message boxes: the platform's MessageBoxA and the message dialog, as modal forms of ours.
#pragma once

#include <string>
#include <vector>

#include "vcl/Forms.h"

namespace vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbHelp, mbAbort, mbRetry, mbIgnore, mbAll };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

enum class TBoxIcon { None, Stop, Question, Warning, Information };

// The box itself, public so that tests and the scenario driver can read what it shows.
class TMessageForm : public TForm {
 public:
  TMessageForm(TComponent* owner, const std::string& text, TBoxIcon icon);
  const std::string& MessageText() const { return text_; }
  TBoxIcon IconKind() const { return icon_; }
  // The text as drawn, one entry per line.
  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string> ButtonCaptions() const;
  // Lays out text, icon and buttons (children of the form) and sizes the form to them.
  void Arrange();
  // Where the text is drawn, in client coordinates.
  TRect TextBounds() const;

 protected:
  void Paint() override;
  std::unique_ptr<TAccessible> CreateAccessible() override;

 private:
  std::string text_;
  TBoxIcon icon_;
  std::vector<std::string> lines_;
  int lineHeight_ = 13;
  int textLeft_ = 12, textTop_ = 12;
};

// Caption, optional icon (MB_ICONERROR ...), the text word-wrapped to at most half the
// screen's width, and the buttons of flags (MB_OK: one OK button, both default and
// cancel). Centred on the screen; every other window disabled while it is up. Returns
// IDOK, IDCANCEL, IDYES or IDNO.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

// The message dialog: the caption is the type's name ("Error" for mtError) and the icon
// the type's. Returns the modal result of the button chosen.
int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

}  // namespace vcl
