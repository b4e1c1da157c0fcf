/* Times a program from its start to the X server mapping its window, without polling.
 *
 *   map_watch WIDTH HEIGHT TIMEOUT_S [-k] -- PROGRAM ARGS...
 *
 * Selects SubstructureNotify on the root window first, then stamps the monotonic clock, starts
 * PROGRAM and blocks on the X connection. The first window of exactly WIDTH x HEIGHT that is
 * viewable (mapped, or resized to that size while mapped) stops the clock. Prints
 * "<milliseconds> <pid> <start> <map>", the last two in seconds of the raw monotonic clock,
 * the clock Wine's own trace time stamps use; with -k it then ends the program it started (SIGKILL to that pid)
 * and reaps it, otherwise it waits for the program to end. Exit 0 on a window, 2 on timeout
 * (the program is ended then), 1 on a usage or X error. The program's standard output goes
 * to standard error.
 * Windows without a window manager (Wine's unmanaged windows) are children of the root, so
 * their MapNotify and ConfigureNotify reach a root SubstructureNotify selection. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC_RAW, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int ignore_errors(Display *d, XErrorEvent *e) {
  (void)d; (void)e; /* a window gone before we asked about it */
  return 0;
}

static int has_size(Display *d, Window w, int width, int height) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return 0;
  return a.map_state == IsViewable && a.width == width && a.height == height;
}

int main(int argc, char **argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: map_watch WIDTH HEIGHT TIMEOUT_S [-k] -- PROGRAM ARGS...\n");
    return 1;
  }
  const int width = atoi(argv[1]), height = atoi(argv[2]);
  const double timeout = atof(argv[3]) * 1e3;
  int i = 4, kill_after = 0;
  if (strcmp(argv[i], "-k") == 0) kill_after = 1, ++i;
  if (i >= argc || strcmp(argv[i], "--") != 0 || i + 1 >= argc) {
    fprintf(stderr, "map_watch: expected -- PROGRAM\n");
    return 1;
  }
  char **program = argv + i + 1;

  Display *d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "map_watch: cannot open display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);

  const double start = now_ms();
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    close(ConnectionNumber(d));
    dup2(2, 1); /* our standard output carries the figures alone */
    execvp(program[0], program);
    _exit(127);
  }

  double found = -1;
  const int fd = ConnectionNumber(d);
  while (found < 0) {
    while (found < 0 && XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      const double t = now_ms();
      if (e.type == MapNotify && has_size(d, e.xmap.window, width, height)) found = t;
      if (e.type == ConfigureNotify && e.xconfigure.width == width &&
          e.xconfigure.height == height && has_size(d, e.xconfigure.window, width, height))
        found = t;
    }
    if (found >= 0) break;
    const double left = start + timeout - now_ms();
    if (left <= 0) break;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    struct timeval tv = {(long)(left / 1e3), (long)((left - (long)(left / 1e3) * 1e3) * 1e3)};
    if (select(fd + 1, &set, NULL, NULL, &tv) < 0 && errno != EINTR) break;
  }

  if (found >= 0) printf("%.1f %d %.4f %.4f\n", found - start, (int)pid, start / 1e3, found / 1e3);
  fflush(stdout);
  if (found < 0 || kill_after) kill(pid, SIGKILL);
  waitpid(pid, NULL, 0);
  XCloseDisplay(d);
  return found >= 0 ? 0 : 2;
}
