// The whole program's start-up on a data file, as a user waits for it: from
// starting the real `korvane` binary to its main window mapped on an X server
// (Xvfb, with openbox as the window manager when it is installed), and then
// to the program answering a key: Escape to the about box that start-up
// leaves over the main window, answered when that box is gone. Everything is
// watched from outside through the X protocol; the program knows nothing of
// the benchmark. Each run is a fresh process; prints every run, the median,
// the program's peak memory and the machine's load at the time.
// Usage: kv_bench_startup <folder holding Korvane.dat> [runs]
// (kv_bench_datfile <folder> leaves a data file at the capacities there.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchArguments.h"

#if defined(KV_BENCH_WITH_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

namespace {

// To a main window that answers a key, with the full data file.
constexpr double kGoalCalmSeconds = 2.0;
// Both goals only scale the final report: the median time to answer a key is divided by each, and
// neither changes the exit code. For example, a median of 2.5 s prints 1.25x against the calm goal
// and 0.83x against the loaded one.
constexpr double kGoalLoadedSeconds = 3.0;
// Bounds the polling loop in OneRun, counted from just before the fork, so a program that never
// shows or answers ends the run instead of hanging the benchmark.
constexpr double kGiveUpSeconds = 120.0;

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so changes to the wall clock during a run cannot shift the measured
// seconds.
double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Tries each colon-separated PATH entry plus "/" plus the name, and returns the first one that is
// executable. An unset PATH falls back to "/usr/bin:/bin". The loop runs while `from` is at most
// the size so the last entry is tried. Once find returns npos, the clamp to the size ends the
// entry, and `from` moves past the end. For example, "/a:/b" tries "/a/Xvfb" and then "/b/Xvfb".
std::optional<std::string> FindInPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    while (from <= dirs.size()) {
        const size_t to = std::min(dirs.find(':', from), dirs.size());
        const std::string candidate = dirs.substr(from, to - from) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        from = to + 1;
    }
    return std::nullopt;
}

// Finds the line that starts with "Field:" in /proc/<pid>/status. strtol skips the spaces and
// stops before the unit, so "VmHWM:   123456 kB" gives 123456. The result is -1 when the file or
// the field is absent, as it is once the process has been reaped.
long StatusKb(pid_t pid, const char* field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

// Only the first two fields of /proc/loadavg are read: the 1-minute and the 5-minute averages.
std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one + " (1 min), " + five + " (5 min)";
}

// Asks politely with SIGTERM, then polls for up to 200 × 10 ms, about 2 s. After that it kills and
// waits blocking, so the child is reaped either way. A pid of 0 or less is ignored, which covers a
// window manager that was never started.
void StopChild(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int k = 0; k < 200; ++k) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

#if defined(KV_BENCH_WITH_X11)

// Starts Xvfb on a display it picks itself; the display's number, or -1.
int StartXvfb(const std::string& xvfb, pid_t& pid)
{
    // Xvfb's -displayfd writes the display number it chose, followed by a newline, to the write
    // end of this pipe. The parent closes its own copy of that end first. If exec fails, the
    // child's _exit closes the last writer, and the read loop sees end of file with no text,
    // giving -1.
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        const std::string fd = std::to_string(fds[1]);
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string text;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        text += c;
    ::close(fds[0]);
    return text.empty() ? -1 : std::atoi(text.c_str());
}

// The started program's output is discarded. A failed fork returns -1, which StopChild later
// ignores.
pid_t StartWithDisplay(const std::string& program, const std::string& display)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("DISPLAY", display.c_str(), 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// A window of 0 means none of that kind was found in this pass.
struct Windows {
    Window main = 0;       // the program's window of the normal kind, mapped
    Window dialog = 0;     // its about box (a dialog window), mapped
};

// Recognises the program by a WM_CLASS name or class containing "korvane" in any case. Each window
// is classified by the first atom of its _NET_WM_WINDOW_TYPE.
class TWatcher {
public:
    explicit TWatcher(Display* d) : m_d(d)
    {
        m_type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
        m_normal = XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False);
        m_dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    }

    // The program's mapped windows, found below the root (a window manager
    // puts its frames between).
    Windows Find()
    {
        Windows w;
        Walk(DefaultRootWindow(m_d), 0, w);
        return w;
    }

private:
    // Joins the name and the class with a space and lowercases them, so either one containing the
    // word is enough. A window without a class hint is not counted as ours.
    bool IsOurs(Window win)
    {
        XClassHint hint{};
        if (!XGetClassHint(m_d, win, &hint))
            return false;
        std::string names = std::string(hint.res_name ? hint.res_name : "") + " " +
                            (hint.res_class ? hint.res_class : "");
        XFree(hint.res_name);
        XFree(hint.res_class);
        std::transform(names.begin(), names.end(), names.begin(), [](unsigned char c) { return std::tolower(c); });
        return names.find("korvane") != std::string::npos;
    }

    // Returns 0 when the property is missing or empty, and such a window counts as neither main
    // nor dialog.
    Atom WindowType(Window win)
    {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Atom type = 0;
        if (XGetWindowProperty(m_d, win, m_type, 0, 1, False, XA_ATOM, &actual, &format, &count, &after, &data) ==
                Success &&
            data && count > 0)
            type = *reinterpret_cast<Atom*>(data);
        if (data)
            XFree(data);
        return type;
    }

    // Descends at most two levels below the root's children, only through windows that are not
    // ours. This reaches client windows inside window-manager frames without walking whole trees.
    // Unviewable windows are skipped together with their children. A later match overwrites an
    // earlier one, so the last found in XQueryTree's bottom-to-top order is kept.
    void Walk(Window parent, int depth, Windows& w)
    {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(m_d, parent, &root, &up, &children, &n))
            return;
        for (unsigned int k = 0; k < n; ++k) {
            const Window c = children[k];
            XWindowAttributes a{};
            if (!XGetWindowAttributes(m_d, c, &a) || a.map_state != IsViewable)
                continue;
            if (IsOurs(c)) {
                const Atom type = WindowType(c);
                // Override-redirect windows such as popups are not taken as the main window even
                // when they carry the normal type.
                if (type == m_normal && !a.override_redirect)
                    w.main = c;
                else if (type == m_dialog)
                    w.dialog = c;
            } else if (depth < 2) {
                Walk(c, depth + 1, w);
            }
        }
        if (children)
            XFree(children);
    }

    Display* m_d;
    Atom m_type, m_normal, m_dialog;
};

// Installed globally so that a vanished window only makes that query fail instead of ending the
// process.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    // A window may go away between listing and asking; that is no fault.
    return 0;
}

// Times are in seconds from just before the fork; hwm is VmHWM in kB, or -1 if it could not be
// read.
struct RunResult {
    double mapped = 0, answered = 0;
    long hwm = 0;
};

// One start in a folder of its own (the data file linked in) with preferences
// that ask nothing at the first start.
bool OneRun(const std::string& program, const std::string& folder, Display* d, const std::string& display,
            RunResult& r)
{
    char homeTemplate[] = "/tmp/kvstartup.XXXXXX";
    if (!::mkdtemp(homeTemplate))
        return false;
    const std::string home = homeTemplate;
    const std::string work = home + "/folder";
    ::mkdir(work.c_str(), 0755);
    ::mkdir((home + "/.config").c_str(), 0755);
    ::mkdir((home + "/.config/KORVANE").c_str(), 0755);
    {
        // Written before the start, so the program finds these preferences in the fresh config
        // folder.
        std::ofstream conf(home + "/.config/KORVANE/KORVANE.conf");
        conf << "[General]\nDEFLANGID=1\nLANGID=9\nUNITID=0\n";
    }
    const std::string dat = folder + "/Korvane.dat";
    const std::string linked = work + "/Korvane.dat";
    // A link instead of a copy keeps each run's preparation independent of the data file's size.
    if (::symlink(dat.c_str(), linked.c_str()) != 0)
        return false;

    TWatcher watcher(d);
    bool ok = false;
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    // The child starts in the folder holding the link. HOME and XDG_CONFIG_HOME point into the
    // temporary tree so the preferences above are the ones read. QT_QPA_PLATFORM forces Qt's X
    // backend whatever the environment says.
    if (pid == 0) {
        if (::chdir(work.c_str()) != 0)
            ::_exit(127);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Output goes to a file so that a program that ends by itself can be diagnosed from it.
        const int quiet = ::open((home + "/output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(program.c_str(), "korvane", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool keySent = false;
    Window box = 0;
    while (Since(start) < kGiveUpSeconds) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "the program ended by itself; its output is in %s/output\n", home.c_str());
            return false;
        }
        const Windows w = watcher.Find();
        // Recorded only the first time the main window is seen mapped.
        if (w.main && r.mapped == 0)
            r.mapped = Since(start);
        // Escape is sent only once the about box has the input focus; before that, the key could
        // reach another window and never close the box.
        if (!keySent && w.main && w.dialog) {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(d, &focus, &revert);
            if (focus == w.dialog) {
                const KeyCode escape = XKeysymToKeycode(d, XK_Escape);
                XTestFakeKeyEvent(d, escape, True, CurrentTime);
                XTestFakeKeyEvent(d, escape, False, CurrentTime);
                XFlush(d);
                keySent = true;
                box = w.dialog;
            }
        } else if (keySent && w.dialog != box) {
            r.answered = Since(start);
            ok = true;
            break;
        }
        ::usleep(2000);
    }
    // Read before StopChild, because after reaping, the /proc entry is gone and StatusKb would
    // return -1.
    r.hwm = StatusKb(pid, "VmHWM");
    StopChild(pid);
    if (!ok)
        std::fprintf(stderr, "no answering main window within %.0f s (key sent: %s)\n", kGiveUpSeconds,
                     keySent ? "yes" : "no");
    // Files are removed first and folders from the innermost out, because rmdir only removes empty
    // folders.
    std::remove(linked.c_str());
    std::remove((home + "/output").c_str());
    std::remove((home + "/.config/KORVANE/KORVANE.conf").c_str());
    ::rmdir((home + "/.config/KORVANE").c_str());
    ::rmdir((home + "/.config").c_str());
    ::rmdir(work.c_str());
    ::rmdir(home.c_str());
    return ok;
}

#endif

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> given = kv::bench::ReadArguments(
        argc, argv, "<folder> [runs]",
        "Times the program's start-up on a data file, watched from outside on Xvfb.\n"
        "  folder      the folder holding Korvane.dat (kv_bench_datfile <folder> leaves one there)\n"
        "  runs        how many starts to time, 5 unless given\n"
        "  -h, --help  this text\n",
        1, 2);
    const std::string folder = given[0];
    // At least one run; a non-numeric count parses as 0 and becomes 1.
    const int runs = given.size() > 1 ? std::max(1, std::atoi(given[1].c_str())) : 5;
#if !defined(KV_BENCH_WITH_X11)
    (void)runs;
    std::printf("start-up not measured: built without Xlib and the XTest extension (libx11-dev, libxtst-dev)\n");
    return 0;
#else
    const std::optional<std::string> xvfb = FindInPath("Xvfb");
    if (!xvfb) {
        std::printf("start-up not measured: Xvfb is not installed (package xvfb)\n");
        return 0;
    }
    if (::access((folder + "/Korvane.dat").c_str(), R_OK) != 0) {
        std::fprintf(stderr, "no Korvane.dat in %s\n", folder.c_str());
        return 2;
    }
    const std::string program = KV_PROGRAM_PATH;
    pid_t server = 0;
    const int number = StartXvfb(*xvfb, server);
    if (number < 0) {
        std::fprintf(stderr, "Xvfb did not start\n");
        StopChild(server);
        return 1;
    }
    const std::string display = ":" + std::to_string(number);
    // This connection is the benchmark's own, used both to watch the program's windows and to
    // inject the key.
    Display* d = XOpenDisplay(display.c_str());
    if (!d) {
        std::fprintf(stderr, "cannot open display %s\n", display.c_str());
        StopChild(server);
        return 1;
    }
    XSetErrorHandler(IgnoreXErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        std::printf("start-up not measured: the X server has no XTest extension\n");
        XCloseDisplay(d);
        StopChild(server);
        return 0;
    }
    // A window manager, as on a desktop: it frames the windows and gives the
    // new one the focus.
    pid_t manager = 0;
    const std::optional<std::string> openbox = FindInPath("openbox");
    if (openbox) {
        manager = StartWithDisplay(*openbox, display);
        // Waits up to 500 × 10 ms, about 5 s, for openbox to announce itself on the root window.
        // If it never does, the runs go ahead anyway.
        const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        for (int k = 0; k < 500; ++k) {
            Atom actual = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            const bool there = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &actual,
                                                  &format, &count, &after, &data) == Success &&
                               count > 0;
            if (data)
                XFree(data);
            if (there)
                break;
            ::usleep(10000);
        }
    }

    std::printf("start-up of %s on %s/Korvane.dat under Xvfb%s; load %s\n", program.c_str(), folder.c_str(),
                openbox ? " with openbox" : " (no window manager)", LoadAverage().c_str());
    std::vector<double> mapped, answered, peak;
    bool failed = false;
    // The first failed run stops the series: the runs already printed stay, and the exit code is
    // 1.
    for (int r = 0; r < runs && !failed; ++r) {
        RunResult result;
        if (!OneRun(program, folder, d, display, result)) {
            failed = true;
            break;
        }
        std::printf("run %d: main window mapped %.2f s, answered a key %.2f s, peak memory %.0f MB\n", r + 1,
                    result.mapped, result.answered, static_cast<double>(result.hwm) / 1024.0);
        std::fflush(stdout);
        mapped.push_back(result.mapped);
        answered.push_back(result.answered);
        peak.push_back(static_cast<double>(result.hwm) / 1024.0);
    }
    // The connection is closed before its server is stopped, and the window manager is stopped
    // before the server it runs on.
    XCloseDisplay(d);
    StopChild(manager);
    StopChild(server);
    if (failed)
        return 1;
    // With an odd count this is the middle value, for example the third of five. With an even
    // count it is the mean of the two middle ones.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    };
    const double a = median(answered);
    std::printf("start-up, median of %d: main window mapped %.2f s, answering a key %.2f s (goal %.0f s calm: "
                "%.2fx, %.0f s loaded: %.2fx); peak memory %.0f MB; load after %s\n",
                runs, median(mapped), a, kGoalCalmSeconds, a / kGoalCalmSeconds, kGoalLoadedSeconds,
                a / kGoalLoadedSeconds, median(peak), LoadAverage().c_str());
    return 0;
#endif
}
