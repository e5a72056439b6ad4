// Forms: top-level windows, each one native surface holding and drawing its controls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Backend.h"
#include "vcl/Controls.h"

namespace vcl {

class TMainMenu;
class TNonClient;
class TPopupWindow;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Frame figures of the era's window manager, in pixels at 96 dpi. Elsewhere the borders
// are pictures (whole multiples, TScreen::PictureScale) and the caption and menu bar grow
// with the text they hold (TScreen::TextScale), their bottom lines pictures again.
struct TFrameMetrics {
  static constexpr int kSizeFrame = 4;     // sizeable border, each side
  static constexpr int kDialogFrame = 3;   // fixed dialog border, each side
  static constexpr int kCaption = 19;      // caption bar with its bottom line
  static constexpr int kMenuBar = 19;      // one-line menu bar with its bottom line
  static constexpr int kCaptionFont = 11;  // the caption's bold text, in pixels
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // Width and Height are the outer size: frame, caption and menu bar included.
  TRect ClientRect() const override;
  TPoint ClientOffset() const override;
  void SetClientWidth(int v) override;
  void SetClientHeight(int v) override;
  // The non-client area's figures (see TNonClient).
  int FrameWidth() const;
  // The frame is the display's, whatever density the form was laid out at: its pictures'
  // whole multiple (2 at 192 dpi) and its caption and menu bar as tall as their text.
  int FrameScale() const;
  // The density the frame is drawn for.
  int FramePixelsPerInch() const { return framePpi_; }
  int CaptionHeight() const;
  int MenuBarHeight() const;
  bool HasCaption() const { return borderStyle_ != bsNone; }
  // The menu bar's rectangle in window coordinates (empty without a menu).
  TRect MenuBarRect() const;
  TRect CaptionRect() const;
  TNonClient& NonClient() const { return *nonClient_; }

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons v);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition v) { position_ = v; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState v);

  TComponent* Menu() const;
  TMainMenu* MenuBar() const { return menu_; }
  // The component must be a TMainMenu.
  void SetMenu(TComponent* menu);

  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* control);
  // Moves the focus to the next (or previous) control that takes it, in tab order.
  void SelectNext(TWinControl* current, bool forward);
  // Called by TWinControl::SetFocus.
  void FocusControl(TWinControl* control);

  bool Scaled() const { return scaled_; }
  void SetScaled(bool v) { scaled_ = v; }
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int v) { pixelsPerInch_ = v; }
  int TextHeight() const { return textHeight_; }
  void SetTextHeight(int v) { textHeight_ = v; }

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult v) { modalResult_ = v; }
  TModalResult ShowModal();
  bool InModalLoop() const { return inModal_; }
  // A close request: for the main form it ends the program.
  void Close();
  // Frees the form once the event being handled has ended.
  void Release();
  bool Active() const { return active_; }
  // A disabled window takes no input but still paints.
  bool WindowEnabled() const { return windowEnabled_; }
  void SetWindowEnabled(bool v);
  void BringWindowToFront();

  HWND Handle() const;
  TSurface* Surface() const { return surface_.get(); }
  bool HandleAllocated() const { return surface_ != nullptr; }
  // Pop-up windows of this form register themselves; their input is the form's.
  void AddPopup(TPopupWindow* popup);
  void RemovePopup(TPopupWindow* popup);
  // Whether an event of the window system belongs to this form: its window or a pop-up.
  bool OwnsSurface(std::uint32_t id) const;

  // A control is being destroyed, hidden or taken off the form: it loses the focus,
  // the capture and the pointer.
  void ControlGone(TControl* control);
  // The control that gets all mouse input until the buttons are released.
  TControl* CaptureControl() const { return capture_; }
  void SetCaptureControl(TControl* control);
  // The control the pointer is over, whose pointer shape shows.
  TControl* MouseControl() const { return mouseControl_; }
  // Shows the pointer shape that is due now (after Screen->Cursor or a Cursor changed).
  void UpdateCursor();

  // Window coordinates: the outer top-left corner is 0, 0.
  void InvalidateWindowRect(const TRect& r);
  void InvalidateFrame();
  // Paints what was invalidated and shows it.
  void PaintPending();
  // A canvas on the whole window; for the menu code between paints.
  TCanvas& WindowCanvas();

  // Runs the form's event handlers once it has been built from its description.
  void DoCreate();
  void DoDestroy();
  void HandleBackendEvent(const TBackendEvent& event);
  void CancelMode() override;
  void ScaleBy(int M, int D) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

 protected:
  void VisibleChanged() override;
  void BoundsChanged() override;
  void TextChanged() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void PaintNonClient(TCanvas& canvas) override;
  std::unique_ptr<TAccessible> CreateAccessible() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

 private:
  friend class TApplication;
  friend class TNonClient;
  void CreateSurface();
  void ShowWindow();
  void HideWindow();
  void SetActive(bool active);
  void MouseEvent(const TBackendEvent& event);
  void KeyEvent(const TBackendEvent& event);
  void CharEvent(const TBackendEvent& event);
  // An event of one of the pop-ups, taken as the form's own.
  void PopupEvent(TPopupWindow& popup, const TBackendEvent& event);
  void SetMouseControl(TControl* control);
  // Enter and Esc not used by the focused control go to the default and cancel buttons.
  bool DialogKey(WORD key, TShiftState shift) override;

  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TPosition position_ = poDesigned;
  TWindowState windowState_ = wsNormal;
  TMainMenu* menu_ = nullptr;
  std::unique_ptr<TNonClient> nonClient_;
  std::vector<TPopupWindow*> popups_;
  TWinControl* activeControl_ = nullptr;
  bool scaled_ = true;
  int pixelsPerInch_ = 96;
  int framePpi_ = 96;  // the density the frame is drawn for: the screen's, once loaded
  int textHeight_ = 0;
  TModalResult modalResult_ = mrNone;
  bool inModal_ = false;
  bool active_ = false;
  bool windowEnabled_ = true;
  bool placed_ = false;
  std::unique_ptr<TSurface> surface_;
  std::unique_ptr<TCanvas> windowCanvas_;
  TRect dirty_;
  TControl* capture_ = nullptr;
  TControl* mouseControl_ = nullptr;
  TControl* pressed_ = nullptr;
  unsigned buttonsDown_ = 0;
  TPoint lastMouse_;
  bool suppressChar_ = false;       // the key's character was used up with the key
  bool syncingFromWindow_ = false;  // bounds come from the window system: do not echo them
  int canvasWidth_ = 0, canvasHeight_ = 0;
  // A description's client size waits for the menu, which is assigned at its end.
  int pendingClientWidth_ = -1, pendingClientHeight_ = -1;
};

// Whether the virtual key is the access key of a caption: the character after its single
// "&" ("&Back" has B), compared without regard to case.
bool IsAccel(WORD key, const std::string& caption);

}  // namespace vcl
