// Message boxes: the platform's MessageBoxA and the message dialog, as modal forms of ours.
#pragma once

#include <string>

#include "vcl/Classes.h"

namespace vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbHelp, mbAbort, mbRetry, mbIgnore, mbAll };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// Caption, optional icon (MB_ICONERROR ...), the text word-wrapped to at most half the
// screen's width, and the buttons of flags (MB_OK: one OK button, both default and
// cancel). Centred on the screen; every other window disabled while it is up. Returns
// IDOK, IDCANCEL, IDYES or IDNO.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

// The message dialog: the caption is the type's name ("Error" for mtError) and the icon
// the type's. Returns the modal result of the button chosen.
int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

}  // namespace vcl
