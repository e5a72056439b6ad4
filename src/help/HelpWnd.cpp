// THelpWnd: topics, messages, Contents and Back, and the caption from the file's title.
#include "help/HelpWnd.h"

#include <algorithm>
#include <charconv>

#include "help/HelpView.h"
#include "vcl/ButtonsBitBtn.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Panel.h"
#include "vcl/Screen.h"

using namespace vcl;

namespace help {

// Runs the help window: it picks topics from the loaded file, shows them in View and keeps a
// history for Back. ShowContents, ShowContext, FollowLink and ShowMessage all end in ShowTopic,
// which saves the topic being left before replacing it. GoBack sets the view directly, so going
// back adds no history. Link and button clicks also report through Navigated; direct calls to the
// Show methods do not.
THelpWnd* HelpWnd = nullptr;

namespace {

HelpRun Plain(std::string text, std::string link = {}) {
  HelpRun run;
  run.text = std::move(text);
  run.link = std::move(link);
  return run;
}

// Deep enough for any reading session, small enough that a loop of links stays cheap.
constexpr std::size_t kMaxHistory = 200;
}  // namespace

THelpWnd::THelpWnd(TComponent* AOwner) : TForm(AOwner) {}

THelpWnd::~THelpWnd() = default;

void THelpWnd::FormCreate(TObject*) {
  if (View)
    View->OnLink = [this](const std::string& target) {
      FollowLink(target);
      Navigated();
    };
  UpdateButtons();
}

void THelpWnd::Navigated() {
  if (OnNavigate) OnNavigate(Current());
}

void THelpWnd::SetHelpFile(std::shared_ptr<const HelpFile> file, const std::string& name) {
  file_ = std::move(file);
  name_ = name;
  // Saved ids belong to the old file. Clearing showing_ as well keeps the next ShowTopic from
  // saving the old file's topic, which View still holds.
  history_.clear();
  showing_ = false;
  if (file_) SetCaption(!file_->Title().empty() ? file_->Title() : name_);
  else SetCaption("Help");
  UpdateButtons();
}

const HelpTopic& THelpWnd::Current() const { return View->Topic(); }

void THelpWnd::ShowTopic(const HelpTopic& topic, bool isMessage) {
  if (showing_) {
    // A message is in no file, so a copy of it is saved; a file's topic needs just its id. The
    // scroll position must be read before SetTopic resets it.
    if (showingMessage_) history_.push_back({{}, std::make_shared<const HelpTopic>(View->Topic()), View->ScrollPos()});
    else history_.push_back({View->Topic().id, nullptr, View->ScrollPos()});
    // The 201st entry pushes out the oldest.
    if (history_.size() > kMaxHistory) history_.erase(history_.begin());
  }
  showing_ = true;
  showingMessage_ = isMessage;
  View->SetTopic(topic);
  UpdateButtons();
}

void THelpWnd::ShowContents() {
  if (file_) ShowTopic(file_->Contents());
}

bool THelpWnd::ShowContext(std::uint64_t context) {
  if (!file_) return false;
  // The range is checked before the cast to int: 0 and 2147483648 go straight to the message.
  const HelpTopic* topic =
      context > 0 && context <= 2147483647u ? file_->FindContext(static_cast<int>(context)) : nullptr;
  if (!topic) {
    ShowMessage({"There is no topic with the context number " + std::to_string(context) + " in " + name_ + "."});
    return false;
  }
  ShowTopic(*topic);
  return true;
}

void THelpWnd::FollowLink(const std::string& target) {
  if (!file_) {
    // Only a message's link to the contents exists without a file, and it has none.
    return;
  }
  std::uint64_t context = 0;
  auto [end, ec] = std::from_chars(target.data(), target.data() + target.size(), context);
  // The whole target must be a number: "12" is a context, while "12a", an empty target or a number
  // too large for 64 bits is looked up as an id.
  if (!target.empty() && ec == std::errc() && end == target.data() + target.size()) {
    ShowContext(context);
    return;
  }
  if (const HelpTopic* topic = file_->FindId(target)) ShowTopic(*topic);
  else ShowMessage({"There is no topic '" + target + "' in " + name_ + "."});
}

void THelpWnd::ShowMessage(const std::vector<std::string>& paragraphs) {
  HelpTopic message;
  message.title = "Help";
  for (auto& text : paragraphs) {
    HelpParagraph p;
    p.runs.push_back(Plain(text));
    message.paragraphs.push_back(std::move(p));
  }
  if (file_) {
    HelpParagraph p;
    // The spaces at the run edges matter: without them the view would glue the link to its
    // neighbours as one word.
    p.runs.push_back(Plain("Go to the "));
    p.runs.push_back(Plain("contents", file_->Contents().id));
    p.runs.push_back(Plain(" of " + name_ + "."));
    message.paragraphs.push_back(std::move(p));
  }
  ShowTopic(message, true);
}

void THelpWnd::GoBack() {
  if (history_.empty()) return;
  // Moved out before the pop; seen then keeps a message alive until SetTopic has copied it.
  TSeen seen = std::move(history_.back());
  history_.pop_back();
  const HelpTopic* topic = seen.message ? seen.message.get() : file_ ? file_->FindId(seen.id) : nullptr;
  if (!topic) {  // cannot happen: the history is cleared with each new file
    UpdateButtons();
    return;
  }
  showingMessage_ = seen.message != nullptr;
  View->SetTopic(*topic);
  // Must follow SetTopic, which scrolls to the top.
  View->SetScrollPos(seen.scroll);
  UpdateButtons();
}

std::optional<POINT> THelpWnd::PlaceBeside(const RECT& owner, SIZE size, SIZE screen) {
  // An owner out of sight is not hidden by anything.
  if (owner.right <= 0 || owner.bottom <= 0 || owner.left >= screen.cx || owner.top >= screen.cy) return std::nullopt;
  // Keeps the start on the screen: 700 for a length of 600 in a room of 1080 becomes 480, and a
  // window larger than the room starts at 0.
  auto along = [](LONG start, LONG length, LONG room) { return std::max<LONG>(0, std::min(start, room - length)); };
  const LONG y = along(owner.top, size.cy, screen.cy), x = along(owner.left, size.cx, screen.cx);
  // Tries right, left, below, then above. On a 1920 wide screen, a window 500 wide fits right of
  // an owner ending at 1200 but not one ending at 1500.
  if (owner.right + size.cx <= screen.cx) return POINT{owner.right, y};
  if (owner.left - size.cx >= 0) return POINT{owner.left - size.cx, y};
  if (owner.bottom + size.cy <= screen.cy) return POINT{x, owner.bottom};
  if (owner.top - size.cy >= 0) return POINT{x, owner.top - size.cy};
  return std::nullopt;
}

void THelpWnd::PlaceFor(const RECT& owner) {
  // A window already on show stays where it is.
  if (Visible() || !Screen) return;
  if (auto at = PlaceBeside(owner, SIZE{Width(), Height()}, SIZE{Screen->Width(), Screen->Height()})) {
    // Keeps the form's own placement rule from overriding the bounds set next.
    SetPosition(poDesigned);
    SetBounds(at->x, at->y, Width(), Height());
  }
}

void THelpWnd::UpdateButtons() {
  // The buttons may be unset, so they are tested here; call this after each change to file_ or
  // history_.
  if (BtnContents) BtnContents->SetEnabled(file_ != nullptr);
  if (BtnBack) BtnBack->SetEnabled(!history_.empty());
}

void THelpWnd::BtnContentsClick(TObject*) {
  ShowContents();
  Navigated();
}

void THelpWnd::BtnBackClick(TObject*) {
  GoBack();
  Navigated();
}

namespace {

// Runs during static initialisation. The names tie the form resource to these fields and handlers,
// so a rename must be made on both sides.
const bool registered = [] {
  TClassRegistry::Register<THelpWnd>("THelpWnd", "TForm")
      .SetResourceName("help/HelpWnd.dfm")
      .Member("ButtonBar", &THelpWnd::ButtonBar)
      .Member("BtnContents", &THelpWnd::BtnContents)
      .Member("BtnBack", &THelpWnd::BtnBack)
      .Member("View", &THelpWnd::View)
      .Method("FormCreate", &THelpWnd::FormCreate)
      .Method("BtnContentsClick", &THelpWnd::BtnContentsClick)
      .Method("BtnBackClick", &THelpWnd::BtnBackClick);
  return true;
}();

}  // namespace

}  // namespace help
