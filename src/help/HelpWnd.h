// THelpWnd: the help engine's window, a button row above one topic, with Back through the topics seen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help/HelpFile.h"
#include "vcl/Forms.h"

namespace vcl {
class TPanel;
class TBitBtn;
}  // namespace vcl

namespace help {

class THelpView;

class THelpWnd : public vcl::TForm {
 public:
  explicit THelpWnd(vcl::TComponent* AOwner);
  ~THelpWnd() override;

  vcl::TPanel* ButtonBar = nullptr;
  vcl::TBitBtn* BtnContents = nullptr;
  vcl::TBitBtn* BtnBack = nullptr;
  THelpView* View = nullptr;

  void BtnContentsClick(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void FormCreate(vcl::TObject* Sender);

  // The file shown from now on (null: none); its title becomes the caption and the
  // topics seen so far are forgotten. name is the file's name as the requester gave it.
  void SetHelpFile(std::shared_ptr<const HelpFile> file, const std::string& name);
  const HelpFile* File() const { return file_.get(); }
  const std::string& FileName() const { return name_; }

  void ShowContents();
  // False, with the engine's message shown, when the file has no such context number.
  bool ShowContext(std::uint64_t context);
  // A link's target: a topic id or a context number in digits.
  void FollowLink(const std::string& target);
  // The engine's own message in place of a topic; with a file, a link to its contents.
  void ShowMessage(const std::vector<std::string>& paragraphs);
  void GoBack();
  bool CanGoBack() const { return !history_.empty(); }

  // Where a window of the given outer size goes so that it leaves owner in view on the
  // screen: beside it on the right, else on the left, else below, else above, moved
  // along that side to stay on the screen; nothing when no side has room.
  static std::optional<POINT> PlaceBeside(const RECT& owner, SIZE size, SIZE screen);
  // Before the window first shows: beside the window that asked, when the screen has
  // room, else where the window system puts new windows. Once it shows, it stays where
  // the user puts it.
  void PlaceFor(const RECT& owner);
  // What is shown now: a topic of the file or a message.
  const HelpTopic& Current() const;
  // Each time the reader moves to a topic (a link, Contents, Back), not for requests.
  std::function<void(const HelpTopic& topic)> OnNavigate;

 private:
  // A topic of the file by its id (topics may be large); a message as it was.
  struct TSeen {
    std::string id;
    std::shared_ptr<const HelpTopic> message;
    int scroll;
  };
  void ShowTopic(const HelpTopic& topic, bool isMessage = false);
  void UpdateButtons();
  void Navigated();

  std::shared_ptr<const HelpFile> file_;
  std::string name_;
  std::vector<TSeen> history_;
  bool showing_ = false;  // something was shown, so Back can return to it
  bool showingMessage_ = false;
};

extern THelpWnd* HelpWnd;

}  // namespace help
