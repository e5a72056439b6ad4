// The application object: settings, form creation, the message loop and the error display.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>

#include "vcl/Backend.h"
#include "vcl/Forms.h"

namespace vcl {

class TIcon;

// Work of another kind the message loop also waits for (the accessibility bus): before
// each wait the loop asks for its descriptors, after it lets it run.
class TLoopSource {
 public:
  virtual ~TLoopSource() = default;
  // Adds the descriptors to wait on; returns the longest wait in ms (-1: no limit).
  virtual int Prepare(std::vector<pollfd>& fds) = 0;
  // The same descriptors, with what the wait found.
  virtual void Dispatch(const std::vector<pollfd>& fds) = 0;
};

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& v);
  const std::string& HelpFile() const { return helpFile_; }
  void SetHelpFile(const std::string& v) { helpFile_ = v; }
  TIcon& Icon() { return *icon_; }

  TForm* MainForm() const { return mainForm_; }
  // Creates a form of a registered class, builds it from its description and runs its
  // OnCreate; the first form created becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    FinishCreateForm(form);
  }
  // The same from a description given as text (tools and tests).
  template <class T>
  void CreateForm(T*& reference, std::string_view description, const std::string& fileName) {
    T* form = new T(this);
    reference = form;
    FinishCreateForm(form, description, fileName);
  }
  void FinishCreateForm(TForm* form);
  void FinishCreateForm(TForm* form, std::string_view description, const std::string& fileName);

  // The show command the program was started with (1 normal, 3 maximized, 7 minimized).
  void SetStartShowCommand(int command) { startShowCommand_ = command; }
  int StartShowCommand() const { return startShowCommand_; }
  // A click on a disabled window brings the modal window up instead.
  void ActivateModal();
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles every waiting message, then returns.
  void ProcessMessages();
  // Waits for one message (or a timer) and handles it.
  void HandleMessage();
  // Also waited for and run by the loop, until set to null again.
  void SetLoopSource(TLoopSource* source) { loopSource_ = source; }
  // Sees every key press and release before any window does; true keeps it (and the
  // character it types) from them. Assistive technology takes its own keys so.
  void SetKeySnooper(std::function<bool(const TBackendEvent& event)> snooper) { keySnooper_ = std::move(snooper); }

  // Runs body; a failure that leaves it goes to the error display.
  void Guard(const std::function<void()>& body);
  void HandleException(std::exception_ptr failure);
  void ShowException(const std::string& message);
  // The error display's text: a full stop appended when the message is not empty and
  // its last character's code is above 46 ('.').
  static std::string ErrorText(const std::string& message);
  // The platform's message box with the application's title as its default caption.
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

  // WinHelpA(main form, HelpFile, command, data).
  bool HelpCommand(unsigned command, std::uintptr_t data);

  // Runs body, guarded, the next time the message loop turns, after pending paints (as a
  // posted message would).
  void QueueCall(std::function<void()> body);

  // Timers run on the GUI thread from the message loop. Returns an id above 0.
  int SetTimer(int intervalMs, std::function<void()> callback);
  void KillTimer(int id);
  std::int64_t Now() const;

  // Forms in creation order.
  const std::vector<TForm*>& Forms() const { return forms_; }
  void RegisterForm(TForm* form);
  void UnregisterForm(TForm* form);
  // Disables every window but one; the result re-enables them.
  std::vector<TForm*> DisableOtherWindows(TForm* except);
  void EnableWindows(const std::vector<TForm*>& windows);
  // Runs the message loop until done() says so or the program ends.
  void ModalLoop(const std::function<bool()>& done);
  // Frees a form after the event being dispatched (TForm::Release).
  void FreeLater(TForm* form);
  // Destroys the forms newest first; the main form last.
  void DestroyForms();
  // Paints every form that has something invalid.
  void PaintAll();

  TNotifyEvent OnIdle;

 private:
  void Dispatch(const TBackendEvent& event);
  // The next event within timeoutMs (-1 without limit), running the loop source meanwhile.
  bool NextEvent(TBackendEvent& event, int timeoutMs);
  int NextTimerTimeout() const;
  void RunDueTimers();

  struct Timer {
    int interval;
    std::int64_t due;
    std::function<void()> callback;
  };

  std::string title_;
  std::string helpFile_;
  std::unique_ptr<TIcon> icon_;
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
  int startShowCommand_ = 1;
  bool terminated_ = false;
  bool running_ = false;
  void FreePending();
  std::vector<TForm*> toFree_;
  std::map<int, Timer> timers_;
  std::vector<std::function<void()>> queued_;
  void RunQueued();
  int nextTimerId_ = 1;
  TLoopSource* loopSource_ = nullptr;
  std::function<bool(const TBackendEvent& event)> keySnooper_;
  bool dropChar_ = false;  // the key before was kept by the snooper
};

// Run when StartApplication has made the application object, and when EndApplication
// has freed it: services that live as long as it does (assistive technology).
void SetApplicationHooks(std::function<void()> started, std::function<void()> ended);

extern TApplication* Application;

// Creates Application and Screen on a backend; EndApplication frees them again.
void StartApplication(std::unique_ptr<TBackend> backend);
void EndApplication();

// Help engine and message box flags the library passes on.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
                   MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

}  // namespace vcl
