// The application object: the message loop, timers, modal loops, the guard and the error display.
#include "vcl/Application.h"

#include <algorithm>
#include <climits>

#include "vcl/FormLoader.h"
#include "vcl/Icon.h"
#include "vcl/MsgBox.h"
#include "vcl/Resources.h"
#include "vcl/Screen.h"
#include "win/WinHelp.h"
#include "win/WinUser.h"

namespace vcl {

// Runs the program's message loop and looks after the forms, timers, queued calls and error
// display that depend on it. HandleMessage and ProcessMessages both paint, run queued calls and
// due timers, then let NextEvent fetch an event that Dispatch hands to the form owning its
// surface. Window events, timer callbacks, queued calls and OnIdle run inside Guard, which turns
// an escaping exception into a message box. StartApplication sets the backend first, because the
// clock and the events come from it, and EndApplication removes it last.
TApplication* Application = nullptr;

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), icon_(std::make_unique<TIcon>()) {
  // The program's icon is the resource MAINICON, as the platform loads it.
  if (auto data = Resources::Find("icons/mainicon.ico")) {
    try {
      icon_->LoadFromMemory({reinterpret_cast<const std::uint8_t*>(data->data()), data->size()});
    } catch (const rtl::Exception&) {
      // A damaged icon leaves the caption without one; nothing else depends on it.
    }
  }
}

TApplication::~TApplication() { DestroyForms(); }

void TApplication::SetTitle(const std::string& v) { title_ = v; }

void TApplication::RegisterForm(TForm* form) { forms_.push_back(form); }

// Clearing mainForm_ also ends the loop in Run, which turns only while there is a main form.
void TApplication::UnregisterForm(TForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::FinishCreateForm(TForm* form) {
  // A failure while the description is applied is no handler's: it leaves CreateForm.
  TFormLoader::LoadFromResource(*form);
  // Set after loading, so a form whose description fails never becomes the main form, and before
  // DoCreate, so creation code already finds MainForm.
  if (!mainForm_) mainForm_ = form;
  form->DoCreate();
}

void TApplication::FinishCreateForm(TForm* form, std::string_view description, const std::string& fileName) {
  TFormLoader::Load(*form, description, fileName);
  if (!mainForm_) mainForm_ = form;
  form->DoCreate();
}

void TApplication::Run() {
  running_ = true;
  if (mainForm_) {
    // Only these two change the first state; every other command opens it normal.
    if (startShowCommand_ == scMaximized) mainForm_->windowState_ = wsMaximized;
    else if (startShowCommand_ == scMinNoActive) mainForm_->windowState_ = wsMinimized;
    Guard([this] { mainForm_->Show(); });
  }
  while (!terminated_ && mainForm_) HandleMessage();
  // Messages already waiting are handled before the loop ends.
  ProcessMessages();
  running_ = false;
  DestroyForms();
}

void TApplication::Terminate() {
  terminated_ = true;
  // A loop waiting without limit would not notice the flag until the next event. The check is
  // needed because CurrentBackend throws when there is no backend.
  if (HasBackend()) CurrentBackend().Wake();
}

void TApplication::ProcessMessages() {
  TBackendEvent event;
  // The bound lets the call return even if handlers keep producing new events.
  for (int guard = 0; guard < 100000; ++guard) {
    RunDueTimers();
    PaintAll();
    RunQueued();
    if (!NextEvent(event, 0)) break;
    Dispatch(event);
  }
}

// Events already waiting are returned before the loop source is asked. With a source there is at
// most one poll, so this can return false even with timeoutMs -1; callers simply turn again.
bool TApplication::NextEvent(TBackendEvent& event, int timeoutMs) {
  TBackend& backend = CurrentBackend();
  if (!loopSource_) return backend.WaitEvent(event, timeoutMs);
  if (backend.WaitEvent(event, 0)) return true;
  std::vector<pollfd> fds;
  const int windowFd = backend.EventFd();
  if (windowFd >= 0) fds.push_back({windowFd, POLLIN, 0});
  // The source's descriptors start here: at 1 behind the window system's descriptor, at 0 without
  // one.
  const std::size_t first = fds.size();
  std::vector<pollfd> theirs;
  int wait = loopSource_->Prepare(theirs);
  fds.insert(fds.end(), theirs.begin(), theirs.end());
  // The shorter limit wins, and a negative one means none: timeoutMs 50 with -1 from Prepare waits
  // 50 ms, or 10 ms if the window system has no descriptor.
  if (timeoutMs >= 0 && (wait < 0 || timeoutMs < wait)) wait = timeoutMs;
  // Without the window system's descriptor its input is looked for every few ms.
  constexpr int kLookAgainMs = 10;
  if (windowFd < 0 && (wait < 0 || wait > kLookAgainMs)) wait = kLookAgainMs;
  // After a failed poll, for instance one interrupted by a signal, revents holds no result, so the
  // source is told that nothing is ready.
  if (poll(fds.data(), fds.size(), wait) < 0)
    for (pollfd& f : fds) f.revents = 0;
  for (std::size_t i = 0; i < theirs.size(); ++i) theirs[i].revents = fds[first + i].revents;
  loopSource_->Dispatch(theirs);
  return backend.WaitEvent(event, 0);
}

void TApplication::HandleMessage() {
  PaintAll();
  RunQueued();
  RunDueTimers();
  TBackendEvent event;
  if (NextEvent(event, NextTimerTimeout())) Dispatch(event);
  // The wait may have ended because a timer came due, so timers are looked at again before OnIdle.
  RunDueTimers();
  if (OnIdle) Guard([this] { OnIdle(this); });
}

void TApplication::ModalLoop(const std::function<bool()>& done) {
  while (!terminated_ && !done()) HandleMessage();
}

void TApplication::Dispatch(const TBackendEvent& event) {
  if (event.kind == TEventKind::Wake || event.kind == TEventKind::None) return;
  if (event.kind == TEventKind::KeyDown || event.kind == TEventKind::KeyUp) {
    const bool kept = keySnooper_ && keySnooper_(event);
    // Only a key press sets this, so a release arriving between the press and its character does
    // not change whether the character is dropped.
    if (event.kind == TEventKind::KeyDown) dropChar_ = kept;
    if (kept) return;
  } else if (event.kind == TEventKind::Char && dropChar_) {
    dropChar_ = false;
    return;
  }
  for (TForm* form : forms_) {
    if (form->OwnsSurface(event.surface)) {
      Guard([form, &event] { form->HandleBackendEvent(event); });
      // The handler may have changed forms_, which would invalidate the loop's iterator, so the
      // search must stop here.
      break;
    }
  }
  FreePending();
}

void TApplication::FreeLater(TForm* form) {
  // A form is listed once however often it is released, so FreePending cannot delete it twice.
  if (std::find(toFree_.begin(), toFree_.end(), form) == toFree_.end()) toFree_.push_back(form);
}

void TApplication::FreePending() {
  std::vector<TForm*> pending;
  // Swapping first means a form released while these are destroyed goes into a fresh list and
  // waits for the next call.
  pending.swap(toFree_);
  for (TForm* form : pending) {
    // The form may have been destroyed since it was listed; only the pointer is compared, so a
    // stale one is never followed.
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) continue;
    form->DoDestroy();
    delete form;
  }
}

void TApplication::PaintAll() {
  for (TForm* form : std::vector<TForm*>(forms_)) form->PaintPending();
}

void TApplication::Guard(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

// Rethrows the stored exception to sort it by type. The bad_alloc handler must stay ahead of
// std::exception, its base class, or running out of memory would lose its own text.
void TApplication::HandleException(std::exception_ptr failure) {
  std::string message;
  try {
    std::rethrow_exception(failure);
  } catch (const rtl::Exception& e) {
    message = e.Message();
  } catch (const std::bad_alloc&) {
    message = rtl::EOutOfMemory().Message();
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unknown error";
  }
  ShowException(message);
}

// "Disk failure" gains a full stop because 'e' is 101, while "Stop!" stays as it is because '!' is
// 33. The unsigned cast makes UTF-8 bytes above 127 count as high rather than negative.
std::string TApplication::ErrorText(const std::string& message) {
  // A full stop unless the text ends in one or in a character at or below it.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void TApplication::ShowException(const std::string& message) {
  // A drag or a press in progress ends first.
  for (TForm* form : forms_) form->CancelMode();
  MessageBox(ErrorText(message), title_, MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  // The qualifier is needed: without it the member would call itself without end.
  return vcl::MessageBox(text, caption, flags);
}

bool TApplication::HelpCommand(unsigned command, std::uintptr_t data) {
  HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
  return WinHelpA(owner, helpFile_.c_str(), command, data) != 0;
}

void TApplication::QueueCall(std::function<void()> body) { queued_.push_back(std::move(body)); }

void TApplication::RunQueued() {
  std::vector<std::function<void()>> calls;
  // Calls queued by these calls wait for the next turn, so one that queues itself again cannot
  // hold the loop here. Each is guarded separately, so a failure does not stop the rest.
  calls.swap(queued_);
  for (auto& call : calls) Guard(call);
}

int TApplication::SetTimer(int intervalMs, std::function<void()> callback) {
  int id = nextTimerId_++;
  // At least 1 ms, so a timer's next due time always lies after the moment it fired.
  intervalMs = std::max(intervalMs, 1);
  timers_[id] = Timer{intervalMs, Now() + intervalMs, std::move(callback)};
  return id;
}

void TApplication::KillTimer(int id) { timers_.erase(id); }

std::int64_t TApplication::Now() const { return CurrentBackend().Now(); }

// With now at 1000 and timers due at 1200 and 1500 the result is 200. An overdue timer gives 0,
// and no timers give -1, which waits without limit.
int TApplication::NextTimerTimeout() const {
  if (timers_.empty()) return -1;
  std::int64_t now = Now();
  std::int64_t next = INT64_MAX;
  for (const auto& [id, t] : timers_) next = std::min(next, t.due);
  return static_cast<int>(std::clamp<std::int64_t>(next - now, 0, INT_MAX));
}

void TApplication::RunDueTimers() {
  std::int64_t now = Now();
  // The ids are collected first because a callback may set or kill timers, which would upset a
  // walk over the map itself.
  std::vector<int> due;
  for (const auto& [id, t] : timers_)
    if (t.due <= now) due.push_back(id);
  for (int id : due) {
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;  // killed by an earlier timer
    // Counted from now, not from the missed due time: a 100 ms timer due at 1000 but reached at
    // 1250 is next due at 1350, with no burst to catch up. It is set before the callback so that a
    // nested message loop does not fire it again at once.
    it->second.due = now + it->second.interval;
    // A copy, because a callback that kills its own timer would otherwise destroy the function
    // while it runs.
    std::function<void()> callback = it->second.callback;
    Guard(callback);
  }
}

std::vector<TForm*> TApplication::DisableOtherWindows(TForm* except) {
  std::vector<TForm*> disabled;
  for (TForm* form : forms_) {
    // Windows already disabled stay out of the result, so ending an inner modal loop does not
    // enable those an outer one disabled.
    if (form == except || !form->WindowEnabled()) continue;
    form->SetWindowEnabled(false);
    disabled.push_back(form);
  }
  return disabled;
}

void TApplication::EnableWindows(const std::vector<TForm*>& windows) {
  // Forms destroyed in the meantime are no longer in forms_ and are skipped.
  for (TForm* form : windows)
    if (std::find(forms_.begin(), forms_.end(), form) != forms_.end()) form->SetWindowEnabled(true);
}

void TApplication::ActivateModal() {
  // Searched newest first, so with nested dialogs the one created last comes to the front.
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if ((*it)->InModalLoop() && (*it)->Visible()) {
      (*it)->BringWindowToFront();
      return;
    }
}

void TApplication::DestroyForms() {
  // Drop-downs and tool tips go first, then the forms newest first; each is hidden,
  // then its OnDestroy runs, then it is freed.
  for (TForm* form : forms_) form->CancelMode();
  timers_.clear();
  toFree_.clear();
  // Relies on each deleted form leaving forms_, and reads the list afresh every time because a
  // handler may destroy other forms. A second call finds the list empty, as when the destructor
  // follows Run.
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    if (form->Visible()) form->Hide();
    form->DoDestroy();
    if (std::find(forms_.begin(), forms_.end(), form) != forms_.end()) delete form;
  }
}

namespace {
std::function<void()> applicationStarted, applicationEnded;
}  // namespace

void SetApplicationHooks(std::function<void()> started, std::function<void()> ended) {
  applicationStarted = std::move(started);
  applicationEnded = std::move(ended);
}

void StartApplication(std::unique_ptr<TBackend> backend) {
  // A second start first frees the application, screen and backend of the one before.
  EndApplication();
  SetBackend(std::move(backend));
  Screen = new TScreen(nullptr);
  Application = new TApplication(nullptr);
  win::WindowCalls calls;
  calls.windowRect = [](HWND hwnd, RECT& rect) {
    if (!Application) return false;
    for (TForm* form : Application->Forms())
      if (form->Handle() == hwnd && form->Surface() && form->Visible()) {
        rect = form->Surface()->Bounds();
        return true;
      }
    return false;
  };
  calls.errorBox = [](HWND, const std::string& text, const std::string& caption) {
    vcl::MessageBox(text, caption, MB_OK | MB_ICONERROR);
  };
  win::SetWindowCalls(std::move(calls));
  if (applicationStarted) applicationStarted();
}

void EndApplication() {
  win::SetWindowCalls({});
  const bool running = Application != nullptr;
  // The global still points to the object during its destruction, so code run by the closing forms
  // can reach it. It is null before the ended hook runs, and the hook is skipped if nothing was
  // started.
  delete Application;
  Application = nullptr;
  if (running && applicationEnded) applicationEnded();
  delete Screen;
  Screen = nullptr;
  SetBackend(nullptr);
}

}  // namespace vcl
