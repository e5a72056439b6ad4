/* firstframe: starts a program and prints the milliseconds until its window shows a frame.
 *
 * Usage: firstframe TITLE-PREFIX X,Y=RRGGBB... -- PROGRAM [ARG...]
 * The frame counts as there once a viewable top-level window whose name starts with
 * TITLE-PREFIX has every listed pixel (window coordinates) in its colour. The screen is
 * polled every 0.2 ms; the program is then sent SIGTERM and reaped. Exit 1 after 10 s. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) { return 0; } /* a window may vanish mid-query */

static Window FindWindow(Display* d, const char* prefix) {
  Window root = DefaultRootWindow(d), parent, *kids = NULL, found = 0;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &root, &parent, &kids, &n)) return 0;
  for (unsigned int i = n; i-- > 0 && !found;) {
    XWindowAttributes a;
    char* name = NULL;
    if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
    if (XFetchName(d, kids[i], &name) && name) {
      if (strncmp(name, prefix, strlen(prefix)) == 0) found = kids[i];
      XFree(name);
    }
  }
  if (kids) XFree(kids);
  return found;
}

static int FrameShown(Display* d, Window w, const Probe* probes, int count) {
  for (int i = 0; i < count; i++) {
    XImage* img = XGetImage(d, w, probes[i].x, probes[i].y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0;
    unsigned long p = XGetPixel(img, 0, 0) & 0xffffff;
    XDestroyImage(img);
    if (p != probes[i].rgb) return 0;
  }
  return 1;
}

int main(int argc, char** argv) {
  Probe probes[16];
  int count = 0, cmd = 0;
  for (int i = 2; i < argc; i++)
    if (strcmp(argv[i], "--") == 0) {
      cmd = i + 1;
      break;
    }
  if (argc < 4 || cmd == 0 || cmd >= argc) {
    fprintf(stderr, "usage: firstframe TITLE-PREFIX X,Y=RRGGBB... -- PROGRAM [ARG...]\n");
    return 2;
  }
  for (int i = 2; i < cmd - 1 && count < 16; i++, count++)
    if (sscanf(argv[i], "%d,%d=%lx", &probes[count].x, &probes[count].y, &probes[count].rgb) != 3) {
      fprintf(stderr, "firstframe: bad probe '%s'\n", argv[i]);
      return 2;
    }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "firstframe: no display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);

  double start = Now();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[cmd], argv + cmd);
    _exit(127);
  }
  int shown = 0;
  while (!shown && Now() - start < 10000) {
    Window w = FindWindow(d, argv[1]);
    if (w && FrameShown(d, w, probes, count)) shown = 1;
    else usleep(200);
  }
  double elapsed = Now() - start;
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  XCloseDisplay(d);
  if (!shown) {
    fprintf(stderr, "firstframe: no frame of '%s' within 10 s\n", argv[1]);
    return 1;
  }
  printf("%.1f\n", elapsed);
  return 0;
}
