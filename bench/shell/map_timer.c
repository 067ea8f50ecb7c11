/* Starts a program and times what a player sees of its start on the X
 * display, then ends it. Prints one line:
 *     MAPPED PAINTED RSS PSS
 * MAPPED: milliseconds from launch until the program maps its first
 * top-level window. PAINTED: milliseconds from launch until the middle half
 * of that window first shows what it finally settles on (the whole board or
 * scene, whatever is drawn first and whatever is drawn over it). RSS and PSS:
 * the program's resident and proportional set sizes in KiB once it has
 * settled, from /proc/PID/smaps_rollup.
 *
 * The middle of the window is read back from the screen every few
 * milliseconds (into memory shared with the server, when it offers that),
 * so PAINTED is late by up to one such step, on both sides of a comparison
 * alike. The status bar lies outside the middle: a ticking
 * chrono does not count as painting. "Settled" means no change for a second.
 *
 * With MAP_TIMER_CLICK set in the environment, the memory is read three
 * seconds after a click sent to the middle of the window instead: the
 * program has then met a player's first move (a game loads its sound on it).
 *
 * Usage: map_timer PROGRAM [ARGS...]   (exit status 1 when it fails) */

#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/select.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum {
    kTimeoutMs = 30000,
    kPollMs = 4,
    kSettledMs = 1000,
    kIdleMs = 3000,
    kMaxSamples = 20000,
};

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* A window may be gone or off screen between two reads: not fatal here. */
static int IgnoreXError(Display* display, XErrorEvent* event) {
    (void)display;
    (void)event;
    return 0;
}

static void Sleep(int ms) {
    struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

/* The middle of the window is read into memory shared with the server when
 * it offers that: read through the connection, 760 KB every few milliseconds
 * would keep the server and this program busy for a good part of a core,
 * beside the program being timed. */
static struct {
    int refused, width, height;
    XShmSegmentInfo segment;
    XImage* image;
} shared;

static void DropShared(Display* display) {
    if (!shared.image) return;
    XShmDetach(display, &shared.segment);
    XSync(display, False);
    shared.image->data = NULL;
    XDestroyImage(shared.image);
    shmdt(shared.segment.shmaddr);
    shared.image = NULL;
}

/* A shared image of w x h, or NULL when the server cannot share memory. */
static XImage* SharedImage(Display* display, int w, int h) {
    if (shared.image && shared.width == w && shared.height == h) return shared.image;
    DropShared(display);
    if (shared.refused) return NULL;
    shared.refused = 1; /* until it works */
    if (!XShmQueryExtension(display)) return NULL;
    const int screen = DefaultScreen(display);
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), (unsigned)DefaultDepth(display, screen),
                                    ZPixmap, NULL, &shared.segment, (unsigned)w, (unsigned)h);
    if (!image) return NULL;
    shared.segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)h, IPC_CREAT | 0600);
    if (shared.segment.shmid < 0) {
        XDestroyImage(image);
        return NULL;
    }
    shared.segment.shmaddr = image->data = shmat(shared.segment.shmid, NULL, 0);
    shared.segment.readOnly = False;
    const int attached = image->data != (char*)-1 && XShmAttach(display, &shared.segment);
    XSync(display, False);
    shmctl(shared.segment.shmid, IPC_RMID, NULL);
    if (!attached) {
        if (image->data != (char*)-1) shmdt(image->data);
        image->data = NULL;
        XDestroyImage(image);
        return NULL;
    }
    shared.refused = 0;
    shared.image = image;
    shared.width = w;
    shared.height = h;
    return image;
}

/* A hash of the middle half of the window as the screen shows it, child
 * windows (a GL canvas) included. 0 when it cannot be read. */
static uint64_t MiddleHash(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return 0;
    Window root = DefaultRootWindow(display), child;
    int x, y;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    const int w = attributes.width / 2, h = attributes.height / 2;
    if (w <= 0 || h <= 0) return 0;
    XImage* image = SharedImage(display, w, h);
    int own = 0;
    if (!image || !XShmGetImage(display, root, image, x + w / 2, y + h / 2, AllPlanes)) {
        image = XGetImage(display, root, x + w / 2, y + h / 2, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
        own = 1;
    }
    if (!image) return 0;
    uint64_t hash = 1469598103934665603ULL;
    const size_t rowBytes = (size_t)w * (size_t)image->bits_per_pixel / 8;
    for (int row = 0; row < h; ++row) {
        const unsigned char* p = (const unsigned char*)image->data + (size_t)row * image->bytes_per_line;
        size_t i = 0;
        for (; i + 8 <= rowBytes; i += 8) {
            uint64_t word;
            memcpy(&word, p + i, 8);
            hash = (hash ^ word) * 1099511628211ULL;
            hash ^= hash >> 29;
        }
        for (; i < rowBytes; ++i) hash = (hash ^ p[i]) * 1099511628211ULL;
    }
    if (own) XDestroyImage(image);
    return hash ? hash : 1;
}

/* Resident and proportional set size in KiB; -1 when unknown. */
static void ReadMemory(pid_t pid, long* rss, long* pss) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    *rss = *pss = -1;
    FILE* file = fopen(path, "r");
    if (!file) return;
    char line[256];
    while (fgets(line, sizeof line, file)) {
        long value;
        if (sscanf(line, "Rss: %ld", &value) == 1) *rss = value;
        if (sscanf(line, "Pss: %ld", &value) == 1) *pss = value;
    }
    fclose(file);
}

static int Fail(pid_t child, const char* program, const char* why) {
    fprintf(stderr, "%s: %s\n", program, why);
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    Window root = DefaultRootWindow(display);
    /* Top-level windows are children of the root without a window manager. */
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);

    const double start = Now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double mapped = -1;
    Window window = 0;
    const int fd = ConnectionNumber(display);
    while (mapped < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                mapped = Now() - start;
                window = event.xmap.window;
                break;
            }
        }
        if (mapped >= 0) break;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) return Fail(0, argv[1], "ended before mapping a window");
        if (Now() - start > kTimeoutMs) return Fail(child, argv[1], "mapped no window within 30 s");
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval wait = {0, 20000};
        select(fd + 1, &fds, NULL, NULL, &wait);
    }

    /* Every change of the middle of the window, until it settles. */
    static double when[kMaxSamples];
    static uint64_t what[kMaxSamples];
    int changes = 0;
    for (;;) {
        const uint64_t hash = MiddleHash(display, window);
        const double now = Now() - start;
        if (hash != 0 && (changes == 0 || what[changes - 1] != hash) && changes < kMaxSamples) {
            when[changes] = now;
            what[changes] = hash;
            ++changes;
        }
        if (changes > 0 && now - when[changes - 1] >= kSettledMs) break;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) return Fail(0, argv[1], "ended before it settled");
        if (now > kTimeoutMs) return Fail(child, argv[1], "did not settle within 30 s");
        Sleep(kPollMs);
    }
    DropShared(display);
    double painted = -1;
    for (int i = 0; i < changes && painted < 0; ++i)
        if (what[i] == what[changes - 1]) painted = when[i];

    long rss, pss;
    Sleep(kIdleMs);
    if (getenv("MAP_TIMER_CLICK")) {
        /* A real click through XTest: toolkits ignore sent events. */
        void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
        typedef int (*Motion)(Display*, int, int, int, unsigned long);
        typedef int (*Button)(Display*, unsigned, Bool, unsigned long);
        Motion motion = xtest ? (Motion)dlsym(xtest, "XTestFakeMotionEvent") : NULL;
        Button button = xtest ? (Button)dlsym(xtest, "XTestFakeButtonEvent") : NULL;
        if (!motion || !button) return Fail(child, argv[1], "no XTest to click with");
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        motion(display, -1, attributes.x + attributes.width / 2, attributes.y + attributes.height / 2, 0);
        button(display, 1, True, 0);
        button(display, 1, False, 0);
        XFlush(display);
        Sleep(kIdleMs);
    }
    ReadMemory(child, &rss, &pss);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    printf("%.1f %.1f %ld %ld\n", mapped, painted, rss, pss);
    return 0;
}
