/* Prints the order in which the platform's sorted list box keeps file names.
 *
 *   listbox-order.exe NAMES.txt     one name a line (CP-1252 bytes); prints them as the
 *                                   box holds them, one a line
 *   listbox-order.exe --chars       every printable CP-1252 character, each alone, as the
 *                                   box orders them; "=" between characters it holds equal
 *   listbox-order.exe --weights     the same characters in that order, one a line: its code,
 *                                   "ignored" when "a<c>b" sorts between "ab" and "aba" (the
 *                                   comparison passes over it at first), "same" when it weighs
 *                                   as the one before but for accents or case ("<c>a" before
 *                                   "<previous>z")
 *
 * Build: i686-w64-mingw32-gcc -O2 -o listbox-order.exe listbox-order.c -luser32
 * Run under 32-bit Wine: WINEPREFIX=... WINEARCH=win32 WINEDEBUG=-all wine listbox-order.exe ...
 * Never run by the tests; its output is copied into them. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static HWND MakeBox(void) {
  return CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_SORT | LBS_HASSTRINGS, 0, 0, 100, 100, NULL, NULL,
                         GetModuleHandleA(NULL), NULL);
}

static void PrintBox(HWND box, const char* between) {
  int count = (int)SendMessageA(box, LB_GETCOUNT, 0, 0);
  char text[1024], previous[1024] = "";
  for (int i = 0; i < count; ++i) {
    SendMessageA(box, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
    if (between && i > 0)
      fputs(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, previous, -1, text, -1) == CSTR_EQUAL ? "=" : " ",
            stdout);
    fputs(text, stdout);
    if (!between) fputc('\n', stdout);
    strcpy(previous, text);
  }
  if (between) fputc('\n', stdout);
}

/* True when the box puts a before b (each added to a box of its own pair). */
static int Before(const char* a, const char* b) {
  HWND box = MakeBox();
  SendMessageA(box, LB_ADDSTRING, 0, (LPARAM)b);
  SendMessageA(box, LB_ADDSTRING, 0, (LPARAM)a);
  char first[8];
  SendMessageA(box, LB_GETTEXT, 0, (LPARAM)first);
  DestroyWindow(box);
  return strcmp(first, a) == 0 && strcmp(a, b) != 0;
}

int main(int argc, char** argv) {
  HWND box = MakeBox();
  if (!box) return 1;
  if (argc == 2 && strcmp(argv[1], "--chars") == 0) {
    for (int c = 0x21; c <= 0xFF; ++c) {
      char s[2] = {(char)c, 0};
      if (c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0xA0) continue;
      SendMessageA(box, LB_ADDSTRING, 0, (LPARAM)s);
    }
    PrintBox(box, "=");
    return 0;
  }
  if (argc == 2 && strcmp(argv[1], "--weights") == 0) {
    for (int c = 0x21; c <= 0xFF; ++c) {
      char s[2] = {(char)c, 0};
      if (c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0xA0) continue;
      SendMessageA(box, LB_ADDSTRING, 0, (LPARAM)s);
    }
    int count = (int)SendMessageA(box, LB_GETCOUNT, 0, 0);
    char previous[2] = "";
    for (int i = 0; i < count; ++i) {
      char c[2];
      SendMessageA(box, LB_GETTEXT, (WPARAM)i, (LPARAM)c);
      char acb[4] = {'a', c[0], 'b', 0};
      int ignored = Before("ab", acb) && Before(acb, "aba");
      int same = 0;
      if (i > 0) {
        char ca[3] = {c[0], 'a', 0}, pz[3] = {previous[0], 'z', 0};
        same = Before(ca, pz);
      }
      printf("%02X%s%s\n", (unsigned char)c[0], ignored ? " ignored" : "", same ? " same" : "");
      strcpy(previous, c);
    }
    return 0;
  }
  if (argc != 2) return 2;
  FILE* f = fopen(argv[1], "rb");
  if (!f) return 1;
  char line[1024];
  while (fgets(line, sizeof line, f)) {
    line[strcspn(line, "\r\n")] = 0;
    if (line[0]) SendMessageA(box, LB_ADDSTRING, 0, (LPARAM)line);
  }
  fclose(f);
  PrintBox(box, NULL);
  return 0;
}
