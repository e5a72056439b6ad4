// The scenario driver: runs the program body on the headless backend and follows a script.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HelpHost.h"
#include "Keys.h"
#include "Properties.h"
#include "Script.h"
#include "backend/headless/HeadlessBackend.h"
#include "vcl/Controls.h"
#include "win/DriveTable.h"
#include "win/WinHelp.h"
#include "win/WinShell.h"

namespace drive {

// An expectation that does not hold: exit code 1.
struct EFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Driver {
 public:
  Driver(std::string scriptPath, std::vector<Command> commands, std::string startFolder, std::string snapshotFolder);
  // 0 when every expectation held, 1 when one failed, 2 for a script error.
  int Run();

 private:
  using Continuation = std::function<void()>;

  // Before start, and after the program ended: commands run one after the other.
  void RunOutside(const Command& c);
  // While the program runs: one command each time the program's loop waits for input.
  bool Step();
  void Execute(const Command& c);
  void ExecuteAnywhere(const Command& c, bool& handled);
  void Expect(const Command& c);
  void ExpectProperty(const Command& c);

  // Input as a person gives it.
  void Click(vcl::TControl& control, vcl::TPoint client, bool dbl);
  void Drag(vcl::TControl& control, vcl::TPoint from, vcl::TPoint to);
  void PressAt(vcl::TForm& form, vcl::TPoint window, bool dbl);
  void Select(const Command& c);
  void Menu(const Command& c);
  void Key(const Command& c);

  // Names: a form, a component of a form (FORM.NAME for one of another form), Screen,
  // Application, or a button of the dialog that is up by its caption.
  vcl::TComponent* FindComponent(const std::vector<std::string>& parts, std::size_t& used) const;
  vcl::TControl& Control(const Command& c, const std::string& name) const;
  vcl::TForm& ActiveForm() const;
  vcl::TForm* Dialog() const;
  Value Read(const Command& c, const std::string& path) const;

  void TraceHandlers();
  void CollectRequests();
  void NameWindows();
  [[noreturn]] void Fail(const Command& c, const std::string& expected, const std::string& found);
  void ReportScriptError(const std::string& message);
  void RunShell(const Command& c);
  std::string Resolve(const std::string& path, const std::string& base) const;

  std::string script_;
  std::vector<Command> commands_;
  std::string startFolder_;
  std::string snapshotFolder_;
  std::size_t next_ = 0;
  backend::THeadlessBackend* backend_ = nullptr;
  win::RecordingShell shell_;
  win::RecordingHelp help_;
  std::optional<HelpHost> helpHost_;  // `help-engine`: requests reach a real engine too
  std::size_t shellSeen_ = 0, helpSeen_ = 0;
  std::vector<std::string> requests_;
  std::size_t requestsRead_ = 0;
  long markedOpenFiles_ = -1;  // descriptors open at `mark open-files`
  std::vector<std::string> handlers_;
  std::vector<std::string> busy_;  // those of handlers_ entered under the hourglass
  std::vector<win::Drive> drives_;
  bool drivesGiven_ = false;
  int showCommand_ = 1;
  int pixelsPerInch_ = 0;  // 0: the backend's own (96)
  bool started_ = false, ended_ = false;
  std::optional<int> exitCode_;
  std::string endFailure_;
  Continuation continuation_;
  bool closing_ = false;
  int result_ = 0;  // 0, 1 or 2
  bool stopping_ = false;
  int idleAfterStop_ = 0;
  PropertyTable properties_;
};

}  // namespace drive
