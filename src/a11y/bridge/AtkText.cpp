// AtkText for nodes that show text: offsets in characters, words and lines found in the UTF-8 text.
#include <string>

#include "a11y/bridge/AtkNode.h"

namespace a11y {

namespace {

// The node's text as valid UTF-8, split into characters.
struct TChars {
  std::string text;
  std::vector<std::size_t> starts;  // byte offset of each character, then the end

  explicit TChars(AtkText* object) {
    vcl::TAccessible* node = AtkNodeTarget(ATK_OBJECT(object));
    text = node ? node->Text() : std::string();
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
      gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
      text = fixed;
      g_free(fixed);
    }
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p))
      starts.push_back(static_cast<std::size_t>(p - text.c_str()));
    starts.push_back(text.size());
  }
  int Count() const { return static_cast<int>(starts.size()) - 1; }
  int Clamp(int offset) const { return offset < 0 ? 0 : offset > Count() ? Count() : offset; }
  gchar* Slice(int start, int end) const {
    start = Clamp(start);
    end = end < 0 ? Count() : Clamp(end);
    if (end < start) end = start;
    return g_strndup(text.c_str() + starts[static_cast<std::size_t>(start)],
                     starts[static_cast<std::size_t>(end)] - starts[static_cast<std::size_t>(start)]);
  }
  char32_t At(int offset) const {
    return offset < 0 || offset >= Count() ? 0
                                           : g_utf8_get_char(text.c_str() + starts[static_cast<std::size_t>(offset)]);
  }
  bool Space(int offset) const { return g_unichar_isspace(At(offset)); }
  bool LineBreak(int offset) const { return At(offset) == '\n'; }
};

// The stretch around offset of the given granularity, as [start, end).
void Around(const TChars& c, int offset, AtkTextGranularity granularity, int& start, int& end) {
  offset = c.Clamp(offset);
  start = offset;
  end = offset;
  switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR: end = offset < c.Count() ? offset + 1 : offset; return;
    case ATK_TEXT_GRANULARITY_WORD:
      // A word and the spaces after it.
      while (start > 0 && !c.Space(start - 1)) --start;
      while (end < c.Count() && !c.Space(end)) ++end;
      while (end < c.Count() && c.Space(end) && !c.LineBreak(end)) ++end;
      return;
    default:
      // Lines, sentences and paragraphs are the text's lines, each with its line break.
      while (start > 0 && !c.LineBreak(start - 1)) --start;
      while (end < c.Count() && !c.LineBreak(end)) ++end;
      if (end < c.Count()) ++end;
      return;
  }
}

gchar* GetText(AtkText* text, gint start, gint end) { return TChars(text).Slice(start, end); }

gint GetCharacterCount(AtkText* text) { return TChars(text).Count(); }

gunichar GetCharacterAtOffset(AtkText* text, gint offset) { return TChars(text).At(offset); }

// The text is read, not edited: the caret stays at its start.
gint GetCaretOffset(AtkText*) { return 0; }

gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
  TChars c(text);
  int s = 0, e = 0;
  Around(c, offset, granularity, s, e);
  *start = s;
  *end = e;
  return c.Slice(s, e);
}

gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  AtkTextGranularity g = ATK_TEXT_GRANULARITY_LINE;
  if (boundary == ATK_TEXT_BOUNDARY_CHAR) g = ATK_TEXT_GRANULARITY_CHAR;
  else if (boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END)
    g = ATK_TEXT_GRANULARITY_WORD;
  return GetStringAtOffset(text, offset, g, start, end);
}

void GetCharacterExtents(AtkText* text, gint, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  // Where the whole text stands; the characters are not laid out one by one.
  atk_component_get_extents(ATK_COMPONENT(text), x, y, width, height, coords);
}

gint GetOffsetAtPoint(AtkText*, gint, gint, AtkCoordType) { return 0; }
gint GetNSelections(AtkText*) { return 0; }
gchar* GetSelection(AtkText*, gint, gint* start, gint* end) {
  *start = *end = 0;
  return nullptr;
}
AtkAttributeSet* GetRunAttributes(AtkText* text, gint offset, gint* start, gint* end) {
  *start = 0;
  *end = TChars(text).Count();
  return nullptr;
}

}  // namespace

void InitAtkText(AtkTextIface* t) {
  t->get_text = GetText;
  t->get_character_count = GetCharacterCount;
  t->get_character_at_offset = GetCharacterAtOffset;
  t->get_caret_offset = GetCaretOffset;
  t->get_string_at_offset = GetStringAtOffset;
  t->get_text_at_offset = GetTextAtOffset;
  t->get_character_extents = GetCharacterExtents;
  t->get_offset_at_point = GetOffsetAtPoint;
  t->get_n_selections = GetNSelections;
  t->get_selection = GetSelection;
  t->get_run_attributes = GetRunAttributes;
}

}  // namespace a11y
