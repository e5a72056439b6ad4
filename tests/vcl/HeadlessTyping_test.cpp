// Typing on the headless backend: each character is a key down, the character, a key up.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"

using namespace vcl;

namespace {

// Checks typed text at two levels: the raw events the backend queues, and the characters a focused
// control receives. The first test drains the queue itself and compares each event, as a short
// string, with a table. The second lets the application dispatch the events to two probes on a
// form.
std::string Describe(const TBackendEvent& e) {
  std::string shift = e.modifiers & kmShift ? "+shift" : "";
  switch (e.kind) {
    case TEventKind::KeyDown: return "down " + std::to_string(e.key) + shift;
    case TEventKind::KeyUp: return "up " + std::to_string(e.key) + shift;
    case TEventKind::Char: return "char " + e.text;
    default: return "other";
  }
}

class TKeyProbe : public TCustomControl {
 public:
  explicit TKeyProbe(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
  std::string chars;

 protected:
  void KeyPress(char& key) override { chars += key; }
};

}  // namespace

TEST_F(HeadlessTest, TypingIsKeystrokes) {
  // Shift's key down already carries the modifier and its key up no longer does, so "A" starts
  // with "down 16+shift" and ends with a plain "up 16".
  struct Case {
    std::string text;
    std::vector<std::string> events;
  } cases[] = {
      {"a", {"down 65", "char a", "up 65"}},
      {"A", {"down 16+shift", "down 65+shift", "char A", "up 65+shift", "up 16"}},
      {"7 ", {"down 55", "char 7", "up 55", "down 32", "char  ", "up 32"}},
      {"_", {"down 16+shift", "down 189+shift", "char _", "up 189+shift", "up 16"}},
      {"~", {"down 16+shift", "down 192+shift", "char ~", "up 192+shift", "up 16"}},
      {"\xC3\xA9", {"down 231", "char \xC3\xA9", "up 231"}},  // a character no key types
  };
  for (const Case& c : cases) {
    backend_->Type(5, c.text);
    std::vector<std::string> seen;
    TBackendEvent e;
    // A wait of 0 ends the loop once the queue is empty, so no event leaks into the next case.
    while (backend_->WaitEvent(e, 0)) {
      EXPECT_EQ(e.surface, 5u);
      seen.push_back(Describe(e));
    }
    EXPECT_EQ(seen, c.events) << c.text;
  }
}

// A key the form used up drops only its own character: typing after it arrives whole.
TEST_F(HeadlessTest, TypingAfterAHandledKeyKeepsItsFirstCharacter) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 200);
  auto* first = new TKeyProbe(&form);
  first->SetParent(&form);
  auto* second = new TKeyProbe(&form);
  second->SetParent(&form);
  form.Show();
  // Tab moves the focus to second; its own character must neither reach second nor cost the "b".
  backend_->Key(Id(form), VK_TAB);
  backend_->Type(Id(form), "bird");
  Application->ProcessMessages();
  ASSERT_EQ(form.ActiveControl(), second);
  EXPECT_EQ(second->chars, "bird");
  // The form leaves Shift+Enter to the probe, so it arrives as \r.
  backend_->Key(Id(form), VK_RETURN, kmShift);
  backend_->Type(Id(form), "Ox");
  Application->ProcessMessages();
  EXPECT_EQ(second->chars, "bird\rOx");
}
