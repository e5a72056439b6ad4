// lumora-drive: runs the viewer's program body headless and follows a scenario script (docs/driver.md).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/Lumora.h"
#include "backend/headless/HeadlessBackend.h"
#include "drive/Driver.h"
#include "drive/Input.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Hints.h"
#include "vcl/MsgBox.h"
#include "vcl/Screen.h"

namespace drive {

using namespace vcl;

namespace {

// Handlers of the two forms as the trace names them. Those the tab set calls at every
// paint (DriveTabsMeasureTab, DriveTabsDrawTab) stay out of it.
const char* const kTracedHandlers[] = {
    "FormCreate",         "FormDestroy",     "MnuFileExitClick", "MnuHelpAboutClick", "MnuOptToolbarClick",
    "MnuOptSizebarClick", "SetFileType",     "MnuOptZoomClick",  "FileListChange",    "DirListChange",
    "SizeBarSized",       "DriveTabsChange", "FileListDblClick", "FileListKeyPress",  "MnuHelpClick",
    "EmailClick",         "URLClick"};

// Whether a handler starts under the hourglass: the screen's, or a window's own.
bool Busy() {
  // WrapAs asks this before it calls the handler, so an hourglass that the handler itself sets
  // does not count.
  if (Screen->Cursor() == crHourGlass) return true;
  for (TForm* form : Application->Forms())
    if (form->Cursor() == crHourGlass) return true;
  return false;
}

// Tries one signature. If the handler holds another type, the cast gives null, the handler is left
// alone and the caller can try the next one. The wrapper keeps references to trace and busy, so
// both lists must outlive the handler.
template <class... Args>
bool WrapAs(std::any& handler, std::vector<std::string>& trace, std::vector<std::string>& busy,
            const std::string& name) {
  auto* f = std::any_cast<std::function<void(Args...)>>(&handler);
  if (!f) return false;
  // A copy is needed: f points into handler, which the next statement overwrites.
  std::function<void(Args...)> inner = *f;
  handler = std::function<void(Args...)>([inner, &trace, &busy, name](Args... args) {
    // The name is noted before the call, so a handler that sets off another stands before it in
    // the trace, and one that throws is still listed.
    trace.push_back(name);
    if (Busy()) busy.push_back(name);
    // Forwarding keeps reference parameters such as char& and bool& tied to the caller's
    // variables, so a handler can still change them.
    inner(std::forward<Args>(args)...);
  });
  return true;
}

std::string Join(const std::vector<std::string>& words, std::size_t from = 0) {
  std::string s;
  for (std::size_t i = from; i < words.size(); ++i) s += (i > from ? " " : "") + words[i];
  return s;
}

// The result has at least one element, since an empty path gives one empty part; callers rely on
// this when they read parts[0]. "A.B" gives "A" and "B", and "A." gives "A" and an empty part.
std::vector<std::string> SplitDots(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = path.find('.', start);
    // Without a further dot the count is far larger than the text, and substr then stops at its
    // end.
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Accepts a type by name, in either letter case, or by its number.
UINT DriveType(const Command& c, const std::string& word) {
  static const struct {
    const char* name;
    UINT type;
  } types[] = {{"unknown", DRIVE_UNKNOWN}, {"noroot", DRIVE_NO_ROOT_DIR}, {"removable", DRIVE_REMOVABLE},
               {"fixed", DRIVE_FIXED},     {"remote", DRIVE_REMOTE},      {"cdrom", DRIVE_CDROM},
               {"ramdisk", DRIVE_RAMDISK}};
  for (const auto& t : types)
    if (Lower(word) == t.name) return t.type;
  try {
    return static_cast<UINT>(std::stoul(word));
  } catch (const std::exception&) {
    c.Fail("unknown drive type '" + word + "'");
  }
}

}  // namespace

Driver::Driver(std::string scriptPath, std::vector<Command> commands, std::string startFolder,
               std::string snapshotFolder)
    : script_(std::move(scriptPath)),
      commands_(std::move(commands)),
      startFolder_(std::move(startFolder)),
      snapshotFolder_(std::move(snapshotFolder)) {}

// Commands run in three stretches that share the index next_. The first loop runs those up to
// start. That one command lasts as long as the program does, and meanwhile Step takes commands
// from the same list. The second loop goes on where Step stopped. The result is 0 when all held, 1
// for a failed expectation or program and 2 for a script error.
int Driver::Run() {
  try {
    while (next_ < commands_.size() && !started_ && result_ == 0) RunOutside(commands_[next_++]);
  } catch (const EScriptError& e) {
    ReportScriptError(e.what());
  } catch (const EFailure& e) {
    std::fprintf(stderr, "%s:%s\n", script_.c_str(), e.what());
    result_ = 1;
  }
  // A script that never starts the program ends here, with its commands already run.
  if (result_ != 0 || !started_) return result_;
  // The program has ended; what is left checks what it left behind.
  try {
    while (next_ < commands_.size() && result_ == 0) RunOutside(commands_[next_++]);
  } catch (const EScriptError& e) {
    ReportScriptError(e.what());
  } catch (const EFailure& e) {
    std::fprintf(stderr, "%s:%s\n", script_.c_str(), e.what());
    result_ = 1;
  }
  return result_;
}

void Driver::ReportScriptError(const std::string& message) {
  std::fprintf(stderr, "%s: script error: %s\n", script_.c_str(), message.c_str());
  result_ = 2;
}

// Throws, so code after a call may rely on the condition that was checked. With the script's path
// put in front by the catching code, a message reads "path:12: expected X, found Y", followed by
// the command as written.
void Driver::Fail(const Command& c, const std::string& expected, const std::string& found) {
  throw EFailure(std::to_string(c.line) + ": expected " + expected + ", found " + found + "\n    " + c.source);
}

// Joins text only and does not look at the disk. The base is passed in because the current folder
// may change while the program runs: "a.png" on "/tmp/run" gives "/tmp/run/a.png".
std::string Driver::Resolve(const std::string& path, const std::string& base) const {
  if (!path.empty() && path[0] == '/') return path;
  return base + "/" + path;
}

void Driver::RunShell(const Command& c) {
  // In the start folder, whatever folder the program has entered since.
  std::string quotedFolder = "'";
  // Inside single quotes a shell treats only the quote itself specially. Each one closes the text,
  // adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char ch : startFolder_) quotedFolder += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  quotedFolder += "'";
  std::string command = "cd " + quotedFolder + " && " + c.StringAt(1);
  int status = std::system(command.c_str());
  // system() returns a wait status, not an exit code: exit 3 arrives as 768 and has to be
  // unpacked. A shell ended by a signal has no exit code, so the raw status is shown.
  if (status != 0)
    c.Fail("the command ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : status));
}

namespace {
// The descriptors this process holds: the program runs in it, so a lookup or a picture
// left open shows here.
long OpenFileCount() {
  // The listing needs a descriptor of its own, which is counted too. It is there for the mark and
  // for the later check alike, so it does not disturb the comparison.
  long n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}
}  // namespace

// Holds the commands that work with or without the program running. RunOutside and Execute both
// ask here first and go on to their own commands only when handled comes back false.
void Driver::ExecuteAnywhere(const Command& c, bool& handled) {
  handled = true;
  const std::string& verb = c.Verb();
  if (verb == "sh") {
    RunShell(c);
  } else if (verb == "env") {
    setenv(c.StringAt(1).c_str(), c.StringAt(2).c_str(), 1);
    // The variable may have been TZ, which the C library would otherwise not take up at once.
    tzset();
  } else if (verb == "mark" && c.Is(1, "open-files")) {
    markedOpenFiles_ = OpenFileCount();
  } else if (verb == "expect" && c.Is(1, "open-files") && c.Is(2, "unchanged")) {
    // A negative count means that nothing has been marked yet.
    if (markedOpenFiles_ < 0) c.Fail("mark open-files first");
    const long now = OpenFileCount();
    if (now != markedOpenFiles_) Fail(c, std::to_string(markedOpenFiles_) + " open files", std::to_string(now));
  } else if (verb == "shell-result") {
    shell_.result = c.IntAt(1);
  } else if (verb == "expect" && c.Is(1, "request")) {
    CollectRequests();
    bool contains = c.Is(2, "contains");
    std::string want = c.StringAt(contains ? 3 : 2);
    if (requestsRead_ >= requests_.size()) Fail(c, "a request " + Value::Quote(want), "none");
    // Reading a request uses it up, even when it does not match, so a script has to expect
    // requests in the order they were made. "expect no request" only looks at the next unread one
    // and leaves it in place.
    const std::string& got = requests_[requestsRead_++];
    if (contains ? got.find(want) == std::string::npos : got != want)
      Fail(c, std::string(contains ? "a request containing " : "the request ") + Value::Quote(want), Value::Quote(got));
  } else if (verb == "expect" && c.Is(1, "no") && c.Is(2, "request")) {
    CollectRequests();
    if (requestsRead_ < requests_.size()) Fail(c, "no request", Value::Quote(requests_[requestsRead_]));
  } else if (verb == "expect" && c.Is(1, "handlers")) {
    std::string got = Join(handlers_);
    // Cleared before the comparison: each check covers the handlers run since the one before.
    // Their names are joined by spaces, so two handlers are expected as "FormCreate
    // DirListChange".
    handlers_.clear();
    if (got != c.StringAt(2)) Fail(c, "the handlers " + Value::Quote(c.StringAt(2)), Value::Quote(got));
  } else if (verb == "expect" && c.Is(1, "help-engine")) {
    // running: it shows help for someone; ended: the last user quit; the state of the
    // engine after the program's own HELP_QUIT, too.
    if (!helpHost_) c.Fail("no help engine (help-engine before start)");
    std::string got = !helpHost_->Started() ? "not started" : helpHost_->Ended() ? "ended" : "running";
    std::string want = c.StringAt(2);
    if (want != "running" && want != "ended" && want != "not started")
      c.Fail("running, ended or 'not started' expected");
    if (got != want) Fail(c, "the help engine " + want, got);
  } else if (verb == "expect" && c.Is(1, "busy")) {
    std::string got = Join(busy_);
    // This list is apart from the handler trace, so checking one does not empty the other.
    busy_.clear();
    if (got != c.StringAt(2)) Fail(c, "under the hourglass " + Value::Quote(c.StringAt(2)), Value::Quote(got));
  } else {
    handled = false;
  }
}

// Serves the time before start and the time after the end. Once the program has ended, "expect
// exit" is the only command left here besides those of ExecuteAnywhere.
void Driver::RunOutside(const Command& c) {
  bool handled = false;
  ExecuteAnywhere(c, handled);
  if (handled) return;
  const std::string& verb = c.Verb();
  if (ended_) {
    if (verb == "expect" && c.Is(1, "exit")) {
      int want = c.IntAt(2);
      // No exit code means that an exception ended the program; its text was kept in endFailure_.
      if (!exitCode_) Fail(c, "exit " + std::to_string(want), "the program failed: " + endFailure_);
      if (*exitCode_ != want) Fail(c, "exit " + std::to_string(want), "exit " + std::to_string(*exitCode_));
      return;
    }
    c.Fail("the program has ended");
  }
  if (verb == "drives") {
    // drives LETTER TYPE ROOT [notready] ...; ROOT '-' for a drive without a medium.
    drivesGiven_ = true;
    // The body moves i on by three words for a drive, or four with notready. In "drives c fixed .
    // d cdrom - notready" the drives start at words 1 and 4, and i ends at 8.
    for (std::size_t i = 1; i < c.Size();) {
      win::Drive d;
      std::string letter = Lower(c.StringAt(i));
      if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z') c.Fail("'" + letter + "' is no drive letter");
      d.letter = letter[0];
      d.type = DriveType(c, c.StringAt(i + 1));
      std::string root = c.StringAt(i + 2);
      // The weak form also accepts a folder that does not exist yet. Links in the part that exists
      // are resolved, so the table holds the real path.
      d.root = root == "-" ? std::string() : std::filesystem::weakly_canonical(Resolve(root, startFolder_)).string();
      // A root is stored without a slash at its end; "/" itself has to stay.
      if (d.root.size() > 1 && d.root.back() == '/') d.root.pop_back();
      i += 3;
      if (c.Is(i, "notready")) {
        d.ready = false;
        ++i;
      }
      drives_.push_back(d);
    }
  } else if (verb == "help-engine") {
    // This has to come before start, which connects the engine to the help recorder only if it
    // exists by then.
    helpHost_.emplace();
  } else if (verb == "show") {
    showCommand_ = c.IntAt(1);
  } else if (verb == "dpi") {
    pixelsPerInch_ = c.IntAt(1);
    if (pixelsPerInch_ < 48 || pixelsPerInch_ > 960) c.Fail("not a display density (48 to 960)");
  } else if (verb == "cd") {
    // Relative to the start folder, not the current one, so a second cd does not build on the
    // first.
    if (chdir(Resolve(c.StringAt(1), startFolder_).c_str()) != 0) c.Fail("cannot enter the folder");
  } else if (verb == "start") {
    // Set before anything can fail, so that the first loop in Run stops after this command
    // whatever happens.
    started_ = true;
    // Without a drives command the program sees one drive, c:, whose root is the start folder.
    if (!drivesGiven_) drives_.push_back(win::Drive{'c', DRIVE_FIXED, startFolder_, true});
    win::DriveTable::Use(drives_);
    win::UseRecordingShell(&shell_);
    if (helpHost_) help_.engine = [this](const std::string& line) { helpHost_->Deliver(line); };
    win::UseRecordingHelp(&help_);
    // The wrappers go into the class registry, so they must be there before the program creates
    // its forms.
    TraceHandlers();
    // A dense display has room for the larger window, as a real one would.
    const int screen = pixelsPerInch_ > 96 ? pixelsPerInch_ * 1024 / 96 : 1024;
    // At 144 dots per inch the screen is 1536 by 1152; at 96 or fewer it stays 1024 by 768.
    auto backend = std::make_unique<backend::THeadlessBackend>(screen, screen * 3 / 4, pixelsPerInch_);
    // The plain pointer is taken before ownership moves into Lumora below. It is cleared once
    // Lumora returns, because the driver does not keep the backend alive.
    backend_ = backend.get();
    backend_->SetIdleScript([this] { return Step(); });
    try {
      // The whole program runs inside this call, and the backend calls Step from within it. An
      // exception leaves exitCode_ empty, which later code reads as a failed program.
      exitCode_ = Lumora(std::move(backend), showCommand_);
    } catch (const std::exception& e) {
      endFailure_ = e.what();
    }
    ended_ = true;
    backend_ = nullptr;
    CollectRequests();
    // The recorders are members of this driver, so the Windows layer must let go of them.
    win::UseRecordingShell(nullptr);
    win::UseRecordingHelp(nullptr);
    // Step has already reported why the scenario was stopped, so the way the program ended adds
    // nothing.
    if (stopping_) return;
    // A failure that left the program body is a failed scenario, even unasked.
    if (!exitCode_ && result_ == 0) {
      std::fprintf(stderr, "%s: the program failed: %s\n", script_.c_str(), endFailure_.c_str());
      result_ = 1;
    }
  } else {
    c.Fail("needs the program running (start first)");
  }
}

// Does one piece of work per idle call: a waiting continuation or one command. The program thus
// gets its turn between two commands and can react to the input of the first before the second
// looks at the outcome.
bool Driver::Step() {
  CollectRequests();
  NameWindows();
  if (stopping_ || Application->Terminated()) {
    Application->Terminate();
    // Loops that ask again after the end are given a few chances to notice it.
    return ++idleAfterStop_ < 1000;
  }
  try {
    if (continuation_) {
      // Moved out and cleared before it runs, so that it runs once even if it throws, and so that
      // it may set a continuation of its own. A moved-from std::function is not guaranteed to be
      // empty, hence the explicit nullptr.
      Continuation next = std::move(continuation_);
      continuation_ = nullptr;
      next();
      return true;
    }
    if (next_ >= commands_.size()) {
      // The script ended with the program still up: it is closed as a person would,
      // or, when a modal window keeps the close request from it, told to end.
      if (closing_) Application->Terminate();
      else backend_->CloseRequest(Application->MainForm()->Surface()->Id());
      closing_ = true;
      return true;
    }
    const Command& c = commands_[next_++];
    // The exit code exists only after Lumora has returned, where RunOutside checks it. Meeting the
    // command here means the program is idle but still up.
    if (c.Verb() == "expect" && c.Is(1, "exit")) {
      --next_;
      Fail(c, "the program to have ended", "it is still running");
    }
    Execute(c);
  } catch (const EScriptError& e) {
    // Script errors and failed expectations are caught here so that they do not unwind through the
    // program under test. stopping_ then ends the run and keeps RunOutside from reporting a second
    // failure.
    ReportScriptError(e.what());
    stopping_ = true;
  } catch (const EFailure& e) {
    std::fprintf(stderr, "%s:%s\n", script_.c_str(), e.what());
    result_ = 1;
    stopping_ = true;
  }
  if (stopping_) Application->Terminate();
  return true;
}

void Driver::Execute(const Command& c) {
  bool handled = false;
  ExecuteAnywhere(c, handled);
  if (handled) return;
  const std::string& verb = c.Verb();
  if (verb == "repeat") {
    // repeat N COMMAND: the input of COMMAND N times over, handled as one burst.
    Command inner = c;
    // Drops "repeat" and the count: "repeat 3 key X" leaves "key X". The copy keeps the line
    // number and source text, so a failure still points at the script. A count of zero or less
    // runs nothing.
    inner.tokens.erase(inner.tokens.begin(), inner.tokens.begin() + 2);
    if (inner.tokens.empty()) c.Fail("a command to repeat expected");
    const std::string& what = inner.Verb();
    // The copy is gone when this branch ends. A command that keeps a reference to itself for a
    // later step, as "expect cursor" does, must therefore not be let in.
    if (what != "key" && what != "click" && what != "type" && what != "select" && what != "wait")
      c.Fail("only key, click, type, select and wait repeat");
    for (int i = c.IntAt(1); i > 0; --i) Execute(inner);
  } else if (verb == "close") {
    backend_->CloseRequest(Application->MainForm()->Surface()->Id());
  } else if (verb == "click" || verb == "dblclick") {
    TControl& control = Control(c, c.StringAt(1));
    TPoint at(control.ClientWidth() / 2, control.ClientHeight() / 2);
    // The point is in the control's client coordinates. Without one, the middle of the client area
    // is used.
    if (c.Size() >= 4) at = TPoint(c.IntAt(2), c.IntAt(3));
    Click(control, at, verb == "dblclick");
  } else if (verb == "drag") {
    TControl& control = Control(c, c.StringAt(1));
    Drag(control, TPoint(c.IntAt(2), c.IntAt(3)), TPoint(c.IntAt(4), c.IntAt(5)));
  } else if (verb == "key") {
    Key(c);
  } else if (verb == "type") {
    backend_->Type(ActiveForm().Surface()->Id(), c.StringAt(1));
  } else if (verb == "select") {
    Select(c);
  } else if (verb == "menu") {
    Menu(c);
  } else if (verb == "resize") {
    TForm& form = *Application->MainForm();
    RECT b = form.Surface()->Bounds();
    // The surface gets its new size before the event is pushed, so a handler that asks the surface
    // finds the same size the event names.
    form.Surface()->SetBounds(b.left, b.top, c.IntAt(1), c.IntAt(2));
    TBackendEvent e;
    e.kind = TEventKind::Resize;
    e.surface = form.Surface()->Id();
    e.width = c.IntAt(1);
    e.height = c.IntAt(2);
    backend_->Push(e);
  } else if (verb == "press" || verb == "release") {
    // The halves of a drag, so a script can look in between.
    TControl& control = Control(c, c.StringAt(1));
    TForm* form = control.GetParentForm();
    // The name may be that of a window itself, which has no parent form; the control is then the
    // form.
    if (!form) form = dynamic_cast<TForm*>(&control);
    TPoint p = control.ClientToWindow(TPoint(c.IntAt(2), c.IntAt(3)));
    std::uint32_t id = form->Surface()->Id();
    if (verb == "press") {
      backend_->Advance(kPause);
      backend_->MouseMove(id, p.x, p.y);
      backend_->MouseDown(id, p.x, p.y);
    } else {
      // The move carries the left button as held, unlike the one before a press, so the program
      // sees it as part of a drag.
      backend_->MouseMove(id, p.x, p.y, kmLeft);
      backend_->MouseUp(id, p.x, p.y);
    }
  } else if (verb == "hover") {
    TControl& control = Control(c, c.StringAt(1));
    TPoint at(control.ClientWidth() / 2, control.ClientHeight() / 2);
    if (c.Size() >= 4) at = TPoint(c.IntAt(2), c.IntAt(3));
    TForm* form = control.GetParentForm();
    if (!form) form = dynamic_cast<TForm*>(&control);
    TPoint p = control.ClientToWindow(at);
    backend_->MouseMove(form->Surface()->Id(), p.x, p.y);
  } else if (verb == "move") {
    // The window system moves a window, as a drag of its caption bar does.
    auto* form = dynamic_cast<TForm*>(&Control(c, c.StringAt(1)));
    if (!form || !form->Surface()) c.Fail("'" + c.StringAt(1) + "' is not a window that shows");
    RECT b = form->Surface()->Bounds();
    // Width and height are worked out from the old edges, so only the position changes.
    form->Surface()->SetBounds(c.IntAt(2), c.IntAt(3), b.right - b.left, b.bottom - b.top);
    TBackendEvent e;
    e.kind = TEventKind::Move;
    e.surface = form->Surface()->Id();
    e.x = c.IntAt(2);
    e.y = c.IntAt(3);
    backend_->Push(e);
  } else if (verb == "wait") {
    backend_->Advance(c.IntAt(1));
  } else if (verb == "help-request") {
    // A request line from another program, as the engine reads it off its socket.
    if (!helpHost_) c.Fail("no help engine (help-engine before start)");
    helpHost_->Deliver(c.StringAt(1));
  } else if (verb == "snapshot" && c.Size() >= 3 && c.At(1).kind == Token::Word && Lower(c.StringAt(1)) == "screen") {
    // What the screen shows: the windows with their drop-downs and tips over them.
    std::string path = Resolve(c.StringAt(2), snapshotFolder_);
    // Only the bare word screen leads here; in quotes it is taken as the name of a window by the
    // next branch. Missing folders on the way to the picture are created.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    backend::WritePng(backend_->Screenshot(), path);
  } else if (verb == "snapshot") {
    TForm* form = Application->MainForm();
    // The index of the file name: 1 in "snapshot a.png", which takes the main window, and 2 in
    // "snapshot dialog a.png" or with a window's name.
    std::size_t file = 1;
    if (c.Size() >= 3) {
      form = c.Is(1, "dialog") ? Dialog() : dynamic_cast<TForm*>(&Control(c, c.StringAt(1)));
      if (!form) c.Fail(c.Is(1, "dialog") ? "no dialog is up" : "'" + c.StringAt(1) + "' is not a window");
      file = 2;
    }
    if (!form->Surface()) Fail(c, c.StringAt(file) + " of a window that shows", "a window never shown");
    std::string path = Resolve(c.StringAt(file), snapshotFolder_);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    backend::WritePng(form->Surface()->Pixels(), path);
  } else if (verb == "expect") {
    Expect(c);
  } else {
    c.Fail("unknown command");
  }
}

void Driver::Expect(const Command& c) {
  if (c.Is(1, "dialog")) {
    TForm* box = Dialog();
    // Caption and text are compared as one quoted pair, so a failure shows both even if only one
    // differs.
    std::string want = Value::Quote(c.StringAt(2)) + " " + Value::Quote(c.StringAt(3));
    if (!box) Fail(c, "a dialog " + want, "no dialog");
    auto* message = dynamic_cast<TMessageForm*>(box);
    std::string got =
        Value::Quote(box->Caption()) + " " + Value::Quote(message ? message->MessageText() : std::string());
    if (got != want) Fail(c, "the dialog " + want, "the dialog " + got);
  } else if (c.Is(1, "no") && c.Is(2, "dialog")) {
    if (TForm* box = Dialog()) {
      auto* message = dynamic_cast<TMessageForm*>(box);
      Fail(c, "no dialog",
           "the dialog " + Value::Quote(box->Caption()) + " " + Value::Quote(message ? message->MessageText() : ""));
    }
  } else if (c.Is(1, "focus")) {
    TForm& form = ActiveForm();
    // Without a focused control the name is "nil", so a script can expect that as well. Letter
    // case is ignored.
    std::string got = form.ActiveControl() ? form.ActiveControl()->Name() : "nil";
    if (Lower(got) != Lower(c.StringAt(2))) Fail(c, "the focus on " + c.StringAt(2), "the focus on " + got);
  } else if (c.Is(1, "pixel")) {
    // What the window shows at a point of a control: the pixels last presented.
    TControl& control = Control(c, c.StringAt(2));
    TForm* form = control.GetParentForm();
    if (!form) form = dynamic_cast<TForm*>(&control);
    TColor want;
    try {
      want = StringToColor(c.StringAt(5));
    } catch (const rtl::Exception& e) {
      c.Fail(e.Message());
    }
    TPoint p = control.ClientToWindow(TPoint(c.IntAt(3), c.IntAt(4)));
    backend::THeadlessSurface* s = backend_->FindSurface(form->Surface()->Id());
    std::uint32_t rgb = s->PixelAt(p.x, p.y);
    // The surface gives red in the high byte, while COLORREF has it in the low one, so the two
    // change places: 0xFF8000 becomes 0x0080FF.
    COLORREF got = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    // The expected colour may be a symbolic one, such as a system colour, and is turned into plain
    // RGB before it is compared.
    if (got != ColorToRGB(want)) Fail(c, "the colour " + ColorToString(want), ColorToString(static_cast<TColor>(got)));
  } else if (c.Is(1, "cursor")) {
    // The shape a person sees with the pointer over the control.
    TControl& control = Control(c, c.StringAt(2));
    TCursor want;
    if (!CursorValue(c.StringAt(3), want)) c.Fail("unknown pointer '" + c.StringAt(3) + "'");
    TForm* form = control.GetParentForm();
    if (!form) form = dynamic_cast<TForm*>(&control);
    TPoint p = control.ClientToWindow(TPoint(control.ClientWidth() / 2, control.ClientHeight() / 2));
    backend_->MouseMove(form->Surface()->Id(), p.x, p.y);
    std::uint32_t id = form->Surface()->Id();
    // The program sets the pointer's shape only when it handles the mouse move above, so the check
    // waits for the next step. The captured c refers to an element of commands_, which stays in
    // place for the driver's life.
    continuation_ = [this, &c, id, want] {
      backend::THeadlessSurface* s = backend_->FindSurface(id);
      TSystemCursor got = s->Cursor();
      if (got != TScreen::Cursors(want)) {
        std::string name = "shape " + std::to_string(static_cast<int>(got));
        // The pointer constants are zero or negative. Several may share one shape, in which case
        // the message names the first found from 0 downwards; a shape that none of them has stays
        // a number.
        for (int cr = 0; cr >= -21; --cr)
          if (TScreen::Cursors(cr) == got) {
            name = CursorName(cr);
            break;
          }
        Fail(c, "the pointer " + CursorName(want), "the pointer " + name);
      }
    };
  } else {
    ExpectProperty(c);
  }
}

void Driver::ExpectProperty(const Command& c) {
  std::string path = c.StringAt(1);
  std::string op = c.StringAt(2);
  if (op != "==" && op != "!=" && op != "contains") c.Fail("expected ==, != or contains");
  const Token& want = c.At(3);
  // Refuses further words, so that a text of two words written without quotes is not compared by
  // its first word alone.
  if (c.Size() > 4) c.Fail("one value after " + op);
  Value got = Read(c, path);
  if (op == "contains") {
    // Looks in the plain text of the value, without the quotes that messages put around it.
    if (got.text.find(want.text) == std::string::npos)
      Fail(c, path + " containing " + Value::Quote(want.text), got.Describe());
    return;
  }
  bool same = Matches(got, want);
  std::string wantText = want.kind == Token::String ? Value::Quote(want.text)
                         : want.kind == Token::Set  ? Value::OfSet(want.items).Describe()
                                                    : want.text;
  if (op == "==" && !same) Fail(c, path + " == " + wantText, got.Describe());
  if (op == "!=" && same) Fail(c, path + " != " + wantText, got.Describe());
}

// Turns a dotted path into a value. Screen, Hint and Application are handled first and must be
// spelled exactly so; any other first part is looked up as a form or component, and its property
// is read through the getter registered for its class.
Value Driver::Read(const Command& c, const std::string& path) const {
  std::vector<std::string> parts = SplitDots(path);
  if (parts.size() < 2) c.Fail("NAME.Property expected");
  const std::string property = Join(std::vector<std::string>(parts.begin() + 1, parts.end()));
  if (parts[0] == "Screen") {
    // Skips "Screen." with its seven characters. The offsets for Hint and Application below are
    // made the same way, 5 and 12.
    std::string prop = Lower(path.substr(7));
    if (prop == "cursor") return Value::OfIdent(CursorName(Screen->Cursor()));
    if (prop == "activeform") return Value::OfIdent(Screen->ActiveForm() ? Screen->ActiveForm()->Name() : "nil");
    if (prop == "activecontrol")
      return Value::OfIdent(Screen->ActiveControl() ? Screen->ActiveControl()->Name() : "nil");
    if (prop == "width") return Value::Of(Screen->Width());
    if (prop == "height") return Value::Of(Screen->Height());
    if (prop == "formcount") return Value::Of(Screen->FormCount());
    c.Fail("unknown property of Screen");
  }
  if (parts[0] == "Hint") {
    THintManager* hints = THintManager::Current();
    std::string prop = Lower(path.substr(5));
    // There may be no hint manager at all; that reads as no hint showing and an empty text.
    if (prop == "showing") return Value::OfBool(hints && hints->Showing());
    if (prop == "text") return Value::OfString(hints && hints->Showing() ? hints->ShownText() : std::string());
    c.Fail("unknown property of Hint");
  }
  if (parts[0] == "Application") {
    std::string prop = Lower(path.substr(12));
    if (prop == "title") return Value::OfString(Application->Title());
    if (prop == "helpfile") return Value::OfString(Application->HelpFile());
    if (prop == "mainform") return Value::OfIdent(Application->MainForm() ? Application->MainForm()->Name() : "nil");
    c.Fail("unknown property of Application");
  }
  std::size_t used = 0;
  TComponent* component = FindComponent(parts, used);
  if (!component) c.Fail("no component named " + parts[0]);
  std::string rest;
  // What the component lookup did not use is the property, which may have dots of its own: for
  // "Form.List.Font.Size" with two parts used it is "Font.Size".
  for (std::size_t i = used; i < parts.size(); ++i) rest += (i > used ? "." : "") + parts[i];
  if (rest.empty()) c.Fail("a property of " + component->Name() + " expected");
  const Getter* get = properties_.Find(component->ClassName(), rest);
  if (!get) c.Fail("no property " + rest + " of " + component->ClassName());
  return (*get)(*component);
}

// Only message boxes count as dialogs here, so the About box is reached by name instead. The
// search runs from the end of the form list, so of several visible boxes the last in the list is
// taken.
TForm* Driver::Dialog() const {
  const auto& forms = Application->Forms();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if (dynamic_cast<TMessageForm*>(*it) && (*it)->Visible()) return *it;
  return nullptr;
}

TForm& Driver::ActiveForm() const {
  if (TForm* f = Screen->ActiveForm()) return *f;
  // With no active form the main one stands in. It is not checked for null, so callers need the
  // main form to exist.
  return *Application->MainForm();
}

// Tells the caller through used how many parts named the component. A form's name comes first: if
// the second part is one of its components, both are used; if not, the form is the result and the
// rest may be a property. Otherwise the first part is sought in the forms in list order, and the
// first match wins.
TComponent* Driver::FindComponent(const std::vector<std::string>& parts, std::size_t& used) const {
  const auto& forms = Application->Forms();
  for (TForm* form : forms) {
    if (!SameText(form->Name(), parts[0])) continue;
    if (parts.size() > 1)
      if (TComponent* c = form->FindComponent(parts[1])) {
        used = 2;
        return c;
      }
    used = 1;
    return form;
  }
  used = 1;
  for (TForm* form : forms)
    if (TComponent* c = form->FindComponent(parts[0])) return c;
  return nullptr;
}

TControl& Driver::Control(const Command& c, const std::string& name) const {
  std::vector<std::string> parts = SplitDots(name);
  std::size_t used = 0;
  TComponent* found = FindComponent(parts, used);
  // A control needs the whole name to be used up. If a part is left over, the component found is
  // dropped and the name is tried as a caption.
  if (found && used == parts.size()) {
    auto* control = dynamic_cast<TControl*>(found);
    if (!control) c.Fail(name + " is not a control");
    return *control;
  }
  // A button of the window that is up, by its caption ("OK").
  std::vector<TControl*> stack{&ActiveForm()};
  // Walks the active window's controls with a stack instead of recursion. The child pushed last is
  // looked at first, so of two equal captions on one parent the later control is found.
  while (!stack.empty()) {
    TControl* ctl = stack.back();
    stack.pop_back();
    // The window itself is skipped, since its title could equal a button's caption. The marker for
    // the shortcut key is removed first, so "&OK" is found as "OK"; letter case counts.
    if (ctl != &ActiveForm() && StripAmpersands(ctl->Caption()) == name) return *ctl;
    if (auto* win = dynamic_cast<TWinControl*>(ctl))
      for (TControl* child : win->ControlsList()) stack.push_back(child);
  }
  c.Fail("no control named " + name);
}

// Replaces the factories that make the event handlers with ones that wrap what they make. Forms
// created afterwards get recording handlers, and the program's own code stays as it is.
void Driver::TraceHandlers() {
  for (const char* cls : {"TMainWnd", "TAboutBox"}) {
    TClassInfo* info = TClassRegistry::FindMutable(cls);
    if (!info) throw EScriptError(std::string("the program has no class ") + cls);
    for (const char* name : kTracedHandlers) {
      const THandlerFactory* factory = info->FindHandler(name);
      // One list of names serves both classes, so a handler that one of them lacks is normal.
      if (!factory) continue;
      // Copied, because registering the wrapper under the same name replaces the entry that
      // factory points to.
      THandlerFactory original = *factory;
      // The About box's handlers carry its name: both forms have a FormCreate.
      std::string traced = std::string(cls) == "TAboutBox" ? std::string("AboutBox.") + name : std::string(name);
      info->Handler(name, [this, original, traced](TComponent& form) {
        std::any handler = original(form);
        // The chain stops at the first signature that fits. A handler with any other signature is
        // returned as it was and does not show in the trace, so a new kind of event needs a line
        // here.
        WrapAs<TObject*>(handler, handlers_, busy_, traced) ||
            WrapAs<TObject*, char&>(handler, handlers_, busy_, traced) ||
            WrapAs<TObject*, int, int>(handler, handlers_, busy_, traced) ||
            WrapAs<TObject*, int, bool&>(handler, handlers_, busy_, traced);
        return handler;
      });
    }
  }
}

// Merges both recorders into one list. shellSeen_ and helpSeen_ say how much of each has been
// copied, so calling this again without new records adds nothing; requestsRead_ separately tracks
// how far the script has read.
void Driver::CollectRequests() {
  // Only one of the two is asked within one handler, so polling keeps their order.
  for (; shellSeen_ < shell_.records.size(); ++shellSeen_) requests_.push_back(shell_.records[shellSeen_]);
  for (; helpSeen_ < help_.records.size(); ++helpSeen_) requests_.push_back(help_.records[helpSeen_]);
}

// Repeated at each step because windows can appear at any time. A form without a surface has no
// window to name yet, and is picked up once it has one.
void Driver::NameWindows() {
  for (TForm* form : Application->Forms())
    if (form->Surface() && !form->Name().empty()) win::SetWindowName(form->Handle(), form->Name());
}

}  // namespace drive

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: lumora-drive [--fresh] SCRIPT\n"
               "  --fresh  run in a new empty folder under $TMPDIR, removed when all expectations hold\n");
  return 2;
}

}  // namespace

// Takes one script and runs it, returning the driver's result, or 2 when the arguments, the script
// or the temporary folder fail.
int main(int argc, char** argv) {
  bool fresh = false;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--fresh") fresh = true;
    else if (!a.empty() && a[0] == '-') return Usage();
    else if (script.empty()) script = a;
    else return Usage();
  }
  if (script.empty()) return Usage();
  namespace fs = std::filesystem;
  std::vector<drive::Command> commands;
  try {
    // Made absolute before any change of folder, so the path in messages stays right. The script
    // is read in full before the temporary folder is made, so one that cannot be read leaves no
    // folder behind.
    script = fs::absolute(script).string();
    commands = drive::ReadScript(script);
  } catch (const drive::EScriptError& e) {
    std::fprintf(stderr, "%s: script error: %s\n", script.c_str(), e.what());
    return 2;
  }
  std::string folder;
  if (fresh) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumora-drive-XXXXXX";
    // mkdtemp writes the final name into its argument, so it needs a writable copy that ends in a
    // null character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()) || chdir(buffer.data()) != 0) {
      std::perror("lumora-drive: temporary folder");
      return 2;
    }
    folder = buffer.data();
  } else {
    folder = fs::current_path().string();
  }
  const char* shots = std::getenv("LUMORA_SNAPSHOT_DIR");
  // Snapshots go to the folder the environment names or, if that is unset or empty, to the
  // scenario's own.
  drive::Driver driver(script, std::move(commands), folder, shots && *shots ? shots : folder);
  int result = driver.Run();
  if (fresh) {
    if (result == 0) {
      std::error_code ignored;
      // Leaves the folder first, since the scenario or the program may still be inside it. Errors
      // in this clean-up are ignored and do not change the result.
      fs::current_path("/", ignored);
      // Folders a scenario locked are opened again so they can go.
      std::string quoted = "'";
      for (char ch : folder) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
      // The text quoted so far has only its opening quote; the closing one comes with the piece
      // added here.
      std::system(("chmod -R u+rwx " + quoted + "' 2>/dev/null").c_str());
      fs::remove_all(folder, ignored);
    } else {
      std::fprintf(stderr, "the scenario's folder is kept: %s\n", folder.c_str());
    }
  }
  return result;
}
