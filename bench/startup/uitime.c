/* uitime: starts a program and prints the milliseconds until its window shows a frame, and
 * optionally then how long a key takes to bring up another window or to end the program.
 *
 * Usage: uitime TITLE-PREFIX X,Y=RRGGBB... [--keys KEYS (--exit | --window TITLE-PREFIX X,Y=RRGGBB...)]
 *               -- PROGRAM [ARG...]
 * A frame counts as there once a viewable top-level window whose name starts with the prefix
 * has every listed pixel (window coordinates) in its colour; after the keys, the window must
 * be a new one (a message box may share the main window's title). KEYS are chords separated
 * by commas, each keysym names joined by "+" (alt+h,a; F1; Down). The keys are sent with
 * XTest once the window has the keyboard focus. The screen is polled every 0.2 ms. Prints
 * one number, or two with --keys; the program is then sent SIGTERM and reaped. Exit 1 when
 * nothing came within 10 s (UITIME_LIMIT_MS sets another bound). */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

typedef struct {
  int x, y;
  unsigned long rgb;
} Probe;
typedef struct {
  const char* title;
  Probe probes[16];
  int count;
} Target;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) { return 0; } /* a window may vanish mid-query */

static int Shows(Display* d, Window w, const Target* t) {
  for (int i = 0; i < t->count; i++) {
    XImage* img = XGetImage(d, w, t->probes[i].x, t->probes[i].y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0;
    unsigned long p = XGetPixel(img, 0, 0) & 0xffffff;
    XDestroyImage(img);
    if (p != t->probes[i].rgb) return 0;
  }
  return 1;
}

/* A viewable top-level window of the target's title, other than `except`, showing its probes. */
static Window Find(Display* d, const Target* t, Window except) {
  Window root = DefaultRootWindow(d), parent, *kids = NULL, found = 0;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &root, &parent, &kids, &n)) return 0;
  for (unsigned int i = n; i-- > 0 && !found;) {
    XWindowAttributes a;
    char* name = NULL;
    if (kids[i] == except || !XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
    if (XFetchName(d, kids[i], &name) && name) {
      if (strncmp(name, t->title, strlen(t->title)) == 0 && Shows(d, kids[i], t)) found = kids[i];
      XFree(name);
    }
  }
  if (kids) XFree(kids);
  return found;
}

static int ParseTarget(char** argv, int from, int to, Target* t) {
  t->title = argv[from];
  t->count = 0;
  for (int i = from + 1; i < to && t->count < 16; i++, t->count++)
    if (sscanf(argv[i], "%d,%d=%lx", &t->probes[t->count].x, &t->probes[t->count].y, &t->probes[t->count].rgb) != 3) {
      fprintf(stderr, "uitime: bad probe '%s'\n", argv[i]);
      return 0;
    }
  return 1;
}

/* Presses and releases each chord of KEYS in turn. */
static int SendKeys(Display* d, const char* keys) {
  char* copy = strdup(keys);
  for (char* chord = strtok(copy, ","); chord; chord = strtok(NULL, ",")) {
    KeyCode codes[8];
    int n = 0;
    char* inner = NULL;
    for (char* name = strtok_r(chord, "+", &inner); name && n < 8; name = strtok_r(NULL, "+", &inner)) {
      const char* sym = strcmp(name, "alt") == 0     ? "Alt_L"
                        : strcmp(name, "ctrl") == 0  ? "Control_L"
                        : strcmp(name, "shift") == 0 ? "Shift_L"
                                                     : name;
      KeySym ks = XStringToKeysym(sym);
      KeyCode code = ks == NoSymbol ? 0 : XKeysymToKeycode(d, ks);
      if (!code) {
        fprintf(stderr, "uitime: no key '%s'\n", name);
        free(copy);
        return 0;
      }
      codes[n++] = code;
    }
    for (int i = 0; i < n; i++) XTestFakeKeyEvent(d, codes[i], True, CurrentTime);
    for (int i = n; i-- > 0;) XTestFakeKeyEvent(d, codes[i], False, CurrentTime);
    XFlush(d);
  }
  free(copy);
  return 1;
}

/* True once the keyboard focus is in w (or a window inside it). */
static int Focused(Display* d, Window w) {
  Window focus;
  int revert;
  XGetInputFocus(d, &focus, &revert);
  while (focus && focus != PointerRoot && focus != None) {
    if (focus == w) return 1;
    Window root, parent, *kids = NULL;
    unsigned int n = 0;
    if (!XQueryTree(d, focus, &root, &parent, &kids, &n)) return 0;
    if (kids) XFree(kids);
    if (parent == root) return 0;
    focus = parent;
  }
  return 0;
}

int main(int argc, char** argv) {
  int cmd = 0, keysAt = 0, exitAt = 0, windowAt = 0;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--") == 0) {
      cmd = i + 1;
      break;
    }
    if (strcmp(argv[i], "--keys") == 0) keysAt = i;
    if (strcmp(argv[i], "--exit") == 0) exitAt = i;
    if (strcmp(argv[i], "--window") == 0) windowAt = i;
  }
  Target first, then;
  const int firstEnd = keysAt ? keysAt : cmd - 1;
  if (argc < 4 || cmd == 0 || cmd >= argc || firstEnd < 3 || (keysAt && !exitAt && !windowAt) ||
      !ParseTarget(argv, 1, firstEnd, &first) || (windowAt && !ParseTarget(argv, windowAt + 1, cmd - 1, &then))) {
    fprintf(stderr,
            "usage: uitime TITLE X,Y=RRGGBB... [--keys KEYS (--exit | --window TITLE X,Y=RRGGBB...)] -- PROGRAM "
            "[ARG...]\n");
    return 2;
  }
  /* A server busy with the rounds before may refuse a connection for a moment. */
  Display* d = NULL;
  for (int i = 0; i < 100 && !(d = XOpenDisplay(NULL)); i++) usleep(10000);
  if (!d) {
    fprintf(stderr, "uitime: no display\n");
    return 2;
  }
  const char* limitText = getenv("UITIME_LIMIT_MS");
  const double limit = limitText && atoi(limitText) > 0 ? atoi(limitText) : 10000;
  XSetErrorHandler(IgnoreErrors);

  double start = Now();
  pid_t child = fork();
  if (child == 0) {
    /* Our standard output is the figures; the program, and whatever it starts, keeps off it. */
    FILE* null = freopen("/dev/null", "w", stdout);
    (void)null;
    execvp(argv[cmd], argv + cmd);
    _exit(127);
  }
  Window main = 0;
  while (!main && Now() - start < limit) {
    main = Find(d, &first, 0);
    if (!main) usleep(200);
  }
  const double firstMs = Now() - start;
  int ok = main != 0;
  double thenMs = 0;
  if (ok && keysAt) {
    const double focusBy = Now() + 1000;
    while (!Focused(d, main) && Now() < focusBy) usleep(200);
    const double sent = Now();
    ok = SendKeys(d, argv[keysAt + 1]);
    int done = 0;
    while (ok && !done && Now() - sent < limit) {
      if (exitAt) done = waitpid(child, NULL, WNOHANG) == child;
      else done = Find(d, &then, main) != 0;
      if (!done) usleep(200);
    }
    thenMs = Now() - sent;
    if (done && exitAt) child = 0;
    ok = ok && done;
  }
  if (child > 0) {
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
  }
  XCloseDisplay(d);
  if (!ok) {
    fprintf(stderr, "uitime: nothing came within %.0f ms (%s)\n", limit, main ? "after the keys" : first.title);
    return 1;
  }
  if (keysAt) printf("%.1f %.1f\n", firstMs, thenMs);
  else printf("%.1f\n", firstMs);
  return 0;
}
