// The player's two editors as a user meets them, on a real X display with a window manager,
// measured from outside the player: every action is an XTest click or key, every drop a real
// XDND drop from this program (another program, as a file manager is), and whether the window
// answers is asked all along with _NET_WM_PING, which the toolkit answers on its UI thread. The
// longest wait for an answer during an action is how long that action froze the window.
//   drop ROUNDS TREE FILES FOLDER
//       the player runs in FOLDER with an empty album; each round opens the Playlist Editor,
//       drops the folder TREE (FILES files below it) and times the drop until the list shows
//       the rows and the window answers again, run in turn with `find TREE`. The last round
//       presses OK and checks that FOLDER/default.alb holds FILES entries. Target: at most 3x
//       find (medians).
//   freeze ROUNDS TREE FILES FOLDER
//       the player runs in FOLDER, whose album.rows and dictionary.rows (100,000 entries each)
//       are copied over default.alb and default.dic before each round; the longest freeze of the
//       window while each editor opens, selects all, deletes, sorts, takes a drop of TREE (FILES
//       files, named apart from the album's) and saves with OK, and while the player then takes
//       the new album or names; the files saved are checked. Target: at most 0.2 s for each
//       action (median of the rounds).
// Both print one line per action and round, then the medians; exit 1 when a target is missed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_editors_on_x: %s\n", why.c_str());
    std::exit(1);
}

// A window that goes away while it is looked at is no error here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// What the player's dialogs are laid out in: dialog units, which stretch evenly over the
// window's client area; the template's size in units maps to the window's size in pixels.
struct DialogLayout {
    const char* title;
    int width, height;  // in dialog units
};
constexpr DialogLayout kPlaylist{"Playlist Editor", 328, 210};
constexpr DialogLayout kDictionary{"Mapping Dictionary Editor", 341, 223};

class Session {
public:
    Session() {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) Fail("no X display");
        XSetErrorHandler(IgnoreXErrors);
        m_root = DefaultRootWindow(m_display);
        // The toolkit sends its answer to a ping to the root window, to those who watch its structure.
        XSelectInput(m_display, m_root, StructureNotifyMask);
        for (auto& [name, atom] : m_atoms) atom = XInternAtom(m_display, name.c_str(), False);
        m_source = XCreateSimpleWindow(m_display, m_root, -10, -10, 1, 1, 0, 0, 0);
        XSelectInput(m_display, m_source, PropertyChangeMask);
        XSync(m_display, False);
    }
    ~Session() { XCloseDisplay(m_display); }

    Atom A(const char* name) { return m_atoms.at(name); }

    // --- Windows, found as the window manager lists them.
    Window FindClient(const std::string& title) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = None;
        if (XGetWindowProperty(m_display, m_root, A("_NET_CLIENT_LIST"), 0, 4096, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success && data) {
            const auto* windows = reinterpret_cast<const Window*>(data);
            for (unsigned long i = 0; i < count && found == None; ++i)
                if (Title(windows[i]) == title && Viewable(windows[i])) found = windows[i];
            XFree(data);
        }
        return found;
    }

    bool Viewable(Window window) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    }

    std::string Title(Window window) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display, window, A("_NET_WM_NAME"), 0, 256, False, A("UTF8_STRING"), &type, &format,
                               &count, &after, &data) == Success && data) {
            title.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
        return title;
    }

    Rect ScreenRect(Window window) {
        Window rootReturn = None, child = None;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        Rect rect;
        if (!XGetGeometry(m_display, window, &rootReturn, &x, &y, &width, &height, &border, &depth)) return rect;
        XTranslateCoordinates(m_display, window, m_root, 0, 0, &rect.x, &rect.y, &child);
        rect.width = int(width);
        rect.height = int(height);
        return rect;
    }

    // A checksum of what the screen shows in the top of the rectangle: the first rows of a list,
    // where every action measured here shows. Asked for every few milliseconds, a whole list
    // would keep the X server, which the player draws through, busy.
    uint64_t Shown(const Rect& r) {
        const int height = std::min(r.height, 48);
        XImage* image = XGetImage(m_display, m_root, r.x, r.y, unsigned(r.width), unsigned(height), AllPlanes, ZPixmap);
        if (!image) return 0;
        uint64_t hash = 1469598103934665603ull;
        const size_t bytes = size_t(image->bytes_per_line) * size_t(image->height);
        for (size_t i = 0; i < bytes; ++i) hash = (hash ^ uint8_t(image->data[i])) * 1099511628211ull;
        XDestroyImage(image);
        return hash;
    }

    // The inside of the rectangle (a list, without its frame) is of one colour: an empty list.
    bool Blank(const Rect& r) {
        XImage* image = XGetImage(m_display, m_root, r.x + 3, r.y + 3, unsigned(r.width - 6), unsigned(r.height - 6),
                                  AllPlanes, ZPixmap);
        if (!image) return false;
        const unsigned long first = XGetPixel(image, 0, 0);
        bool blank = true;
        for (int y = 0; y < image->height && blank; ++y)
            for (int x = 0; x < image->width && blank; ++x) blank = XGetPixel(image, x, y) == first;
        XDestroyImage(image);
        return blank;
    }

    // --- Input, as a user gives it.
    void Click(int x, int y) {
        XTestFakeMotionEvent(m_display, -1, x, y, 0);
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XFlush(m_display);
    }
    void Key(KeySym key, KeySym modifier = NoSymbol) {
        const KeyCode mod = modifier == NoSymbol ? 0 : XKeysymToKeycode(m_display, modifier);
        const KeyCode code = XKeysymToKeycode(m_display, key);
        if (mod) XTestFakeKeyEvent(m_display, mod, True, 0);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        if (mod) XTestFakeKeyEvent(m_display, mod, False, 0);
        XFlush(m_display);
    }

    // --- Pings. Each carries its number where the window manager puts its time stamp; the
    // toolkit sends the message back as it came.
    void StartPinging(Window window) {
        m_pinged = window;
        m_sent.clear();
        m_answered.clear();
        m_nextPing = NowMs();
    }
    void Ping() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_pinged;
        event.xclient.message_type = A("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(A("_NET_WM_PING"));
        event.xclient.data.l[1] = long(m_sent.size());
        event.xclient.data.l[2] = long(m_pinged);
        XSendEvent(m_display, m_pinged, False, NoEventMask, &event);
        XFlush(m_display);
        m_sent.push_back(NowMs());
        m_answered.push_back(-1);
    }
    // The longest wait for an answer among the pings sent from `from` on (and before `to`);
    // every one of them is waited for (within 30 s).
    double LongestWait(double from, double to = 1e300) {
        const double until = NowMs() + 30000;
        while (std::count(m_answered.begin(), m_answered.end(), -1.0) > 0 && NowMs() < until) Pump(until, false);
        double longest = 0;
        for (size_t i = 0; i < m_sent.size(); ++i) {
            if (m_sent[i] < from || m_sent[i] >= to) continue;
            const double answered = m_answered[i] < 0 ? NowMs() : m_answered[i];
            longest = std::max(longest, answered - m_sent[i]);
        }
        return longest;
    }
    // Time of the answer to a ping sent now.
    double Answered() {
        const size_t ping = m_sent.size();
        Ping();
        const double until = NowMs() + 30000;
        while (m_answered[ping] < 0 && NowMs() < until) Pump(until, false);
        return m_answered[ping];
    }

    // Handles what arrives until `until` or until `done` holds, pinging every 2 ms (when asked).
    void Run(double until, const std::function<bool()>& done = {}) {
        while (NowMs() < until) {
            if (done && done()) return;
            Pump(std::min(until, NowMs() + 2), true);
        }
    }

    // --- XDND: this program as the source of a drop of `uris` onto the window at (x, y).
    // Returns the time the drop was sent, once the target has said it takes it.
    double Drop(Window target, int x, int y, const std::string& uris) {
        m_uris = uris;
        const Time now = ServerTime();
        XSetSelectionOwner(m_display, A("XdndSelection"), m_source, now);
        m_status = m_finished = false;
        const auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = target;
            event.xclient.message_type = A(type);
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(m_source);
            event.xclient.data.l[1] = l1;
            event.xclient.data.l[2] = l2;
            event.xclient.data.l[3] = l3;
            event.xclient.data.l[4] = l4;
            XSendEvent(m_display, target, False, NoEventMask, &event);
            XFlush(m_display);
        };
        send("XdndEnter", 5l << 24, long(A("text/uri-list")), 0, 0);
        // As the pointer moves, until the target says it takes the drop.
        m_accepted = false;
        for (int move = 0; move < 50 && !m_accepted; ++move) {
            m_status = false;
            send("XdndPosition", 0, (long(x) << 16) | long(y + move % 2), long(now), long(A("XdndActionCopy")));
            Run(NowMs() + 5000, [&] { return m_status; });
            if (!m_accepted) Run(NowMs() + 50);
        }
        if (!m_accepted) Fail("the editor did not take the drag");
        send("XdndDrop", 0, long(now), 0, 0);
        return NowMs();
    }
    bool DropFinished() const { return m_finished; }

private:
    Time ServerTime() {
        // A property change on our own window brings the server's time.
        XChangeProperty(m_display, m_source, A("WM_NAME"), XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>("bench"), 5);
        XEvent event;
        XWindowEvent(m_display, m_source, PropertyChangeMask, &event);
        return event.xproperty.time;
    }

    void Pump(double until, bool pinging) {
        if (pinging && m_pinged != None && NowMs() >= m_nextPing) {
            Ping();
            m_nextPing = NowMs() + 2;
        }
        while (!XPending(m_display)) {
            const double left = std::min(until, pinging ? m_nextPing : until) - NowMs();
            if (left <= 0) return;
            pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
            poll(&fd, 1, std::max(1, int(left)));
            if (!(fd.revents & POLLIN)) return;
        }
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            Handle(event);
        }
    }

    void Handle(const XEvent& event) {
        if (event.type == ClientMessage) {
            const XClientMessageEvent& message = event.xclient;
            if (message.message_type == A("WM_PROTOCOLS") && Atom(message.data.l[0]) == A("_NET_WM_PING") &&
                message.window == m_root) {
                const auto ping = size_t(message.data.l[1]);
                if (ping < m_answered.size() && m_answered[ping] < 0) m_answered[ping] = NowMs();
            } else if (message.message_type == A("XdndStatus")) {
                m_status = true;
                m_accepted = message.data.l[1] & 1;
            } else if (message.message_type == A("XdndFinished")) {
                m_finished = true;
            }
        } else if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = request.property;
            if (request.target == A("text/uri-list")) {
                XChangeProperty(m_display, request.requestor, request.property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(m_uris.data()), int(m_uris.size()));
            } else if (request.target == A("TARGETS")) {
                const Atom targets[] = {A("TARGETS"), A("text/uri-list")};
                XChangeProperty(m_display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(targets), 2);
            } else {
                reply.xselection.property = None;
            }
            XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
            XFlush(m_display);
        }
    }

    Display* m_display = nullptr;
    Window m_root = None, m_source = None, m_pinged = None;
    std::map<std::string, Atom> m_atoms{
        {"_NET_CLIENT_LIST", None}, {"_NET_WM_NAME", None}, {"UTF8_STRING", None},  {"WM_PROTOCOLS", None},
        {"_NET_WM_PING", None},     {"XdndSelection", None}, {"XdndEnter", None},    {"XdndPosition", None},
        {"XdndStatus", None},       {"XdndDrop", None},      {"XdndFinished", None}, {"XdndActionCopy", None},
        {"text/uri-list", None},    {"TARGETS", None},       {"WM_NAME", None},
    };
    std::vector<double> m_sent, m_answered;
    double m_nextPing = 0;
    std::string m_uris;
    bool m_status = false, m_accepted = false, m_finished = false;
};

// The face's buttons, in skin pixels (the middle of each), at scale 1.
constexpr int kPlaylistButton[2] = {105, 58};
constexpr int kDictionaryButton[2] = {140, 58};

std::string FileUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "\r\n";
}

double FindMs(const std::string& tree) {
    char* argv[] = {const_cast<char*>("find"), const_cast<char*>(tree.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const double start = NowMs();
    if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) != 0) Fail("cannot run find");
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = NowMs() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("find failed");
    return ms;
}

size_t CountLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return size_t(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// An editor that is open, with where its parts are on the screen.
struct Editor {
    Window window = None;
    Rect client;
    DialogLayout layout{};
    // The middle of a rectangle given in dialog units (x, y, width, height), on the screen.
    int X(double x) const { return client.x + int(x * client.width / layout.width); }
    int Y(double y) const { return client.y + int(y * client.height / layout.height); }
    Rect Area(int x, int y, int width, int height) const {
        return {X(x), Y(y), X(x + width) - X(x), Y(y + height) - Y(y)};
    }
};

class Bench {
public:
    explicit Bench(Session& x) : m_x(x) {
        m_face = m_x.FindClient("Ondelle");
        if (m_face == None) Fail("no player window named Ondelle");
        m_faceRect = m_x.ScreenRect(m_face);
        m_x.StartPinging(m_face);
    }

    // Presses a button of the face and waits for the editor to be shown; the longest freeze.
    double Open(const DialogLayout& layout, const int button[2], Editor* editor) {
        const double from = NowMs();
        m_x.Click(m_faceRect.x + button[0], m_faceRect.y + button[1]);
        m_x.Run(from + 20000, [&] { return (editor->window = m_x.FindClient(layout.title)) != None; });
        if (editor->window == None) Fail(std::string("no ") + layout.title + " came up");
        m_x.Run(NowMs() + 500);  // shown, painted and settled
        editor->client = m_x.ScreenRect(editor->window);
        editor->layout = layout;
        return m_x.LongestWait(from);
    }

    // Does what is asked, waits until the area shows something else (within 20 s) and a little
    // longer; the longest freeze. `took` gets the time from the action to the change and an answer.
    double Act(const std::function<void()>& action, const Rect& area, double settleMs, double* took = nullptr) {
        const uint64_t before = m_x.Shown(area);
        const double from = NowMs();
        action();
        m_x.Run(from + 20000, [&] { return m_x.Shown(area) != before; });
        if (m_x.Shown(area) == before) Fail("the editor showed no change after an action");
        const double answered = m_x.Answered();
        if (took) *took = answered - from;
        m_x.Run(NowMs() + settleMs);
        return m_x.LongestWait(from);
    }

    // Presses a button of the editor that closes it; the longest freeze until it is gone, and
    // in the second after (into `after`, when asked): what the player does with a saved album or
    // dictionary follows at once.
    double Close(const Editor& editor, double x, double y, double* after = nullptr) {
        const double from = NowMs();
        m_x.Click(editor.X(x), editor.Y(y));
        m_x.Run(from + 20000, [&] { return m_x.FindClient(editor.layout.title) == None; });
        if (m_x.FindClient(editor.layout.title) != None) Fail("the editor did not close");
        const double gone = NowMs();
        m_x.Run(gone + 1000);
        if (after) *after = m_x.LongestWait(gone);
        return m_x.LongestWait(from, gone);
    }

    double DropOn(const Editor& editor, const Rect& list, const std::string& tree, double* took) {
        const std::string uris = FileUri(tree);
        const uint64_t before = m_x.Shown(list);
        const double from = NowMs();
        const double dropped = m_x.Drop(editor.window, list.x + list.width / 2, list.y + list.height / 2, uris);
        m_x.Run(from + 60000, [&] { return m_x.Shown(list) != before; });
        if (m_x.Shown(list) == before) Fail("the list showed nothing new after the drop");
        *took = m_x.Answered() - dropped;
        if (!m_x.DropFinished()) Fail("the editor did not finish the drop");
        m_x.Run(NowMs() + 300);
        return m_x.LongestWait(from);
    }

    Session& m_x;
    Window m_face = None;
    Rect m_faceRect;
};

struct Figures {
    std::map<std::string, std::vector<double>> values;
    std::vector<std::string> order;
    void Add(const std::string& name, double value) {
        if (!values.count(name)) order.push_back(name);
        values[name].push_back(value);
    }
};

int DropBench(int rounds, const std::string& tree, size_t files, const fs::path& folder) {
    Session x;
    Bench bench(x);
    std::vector<double> finds, drops, freezes;
    FindMs(tree);  // the page cache is as warm for one as for the other
    for (int round = 0; round < rounds; ++round) {
        // In turn, the order changing from round to round: a drifting load skews neither.
        if (round % 2 == 0) finds.push_back(FindMs(tree));
        std::ofstream(folder / "default.alb", std::ios::trunc).close();  // the editor reads it as it opens
        Editor editor;
        bench.Open(kPlaylist, kPlaylistButton, &editor);
        double took = 0;
        freezes.push_back(bench.DropOn(editor, editor.Area(2, 2, 324, 188), tree, &took));
        drops.push_back(took);
        if (round % 2 == 1) finds.push_back(FindMs(tree));
        const bool last = round == rounds - 1;
        bench.Close(editor, last ? 27 : 301, 201);  // OK at the end, else Cancel
        std::printf("round %d: find %.1f ms, the drop until the rows are shown and the window answers %.1f ms "
                    "(longest freeze %.1f ms)\n", round + 1, finds.back(), drops.back(), freezes.back());
        std::fflush(stdout);
    }
    const size_t stored = CountLines(folder / "default.alb");
    if (stored != files) Fail("the album holds " + std::to_string(stored) + " entries after OK, not " + std::to_string(files));
    const double ratio = Median(drops) / Median(finds);
    std::printf("A drop of a %zu-file folder tree onto the Playlist Editor, %d rounds, medians: find %.1f ms, "
                "the drop %.1f ms: %.2fx find (target: at most 3x); longest freeze %.1f ms\n",
                files, rounds, Median(finds), Median(drops), ratio, Median(freezes));
    return ratio > 3 ? 1 : 0;
}

int FreezeBench(int rounds, const std::string& tree, size_t files, const fs::path& folder) {
    const std::string dropped = "a drop of " + std::to_string(files) + " files";
    Session x;
    Bench bench(x);
    Figures figures;
    const auto restore = [&] {
        fs::copy_file(folder / "album.rows", folder / "default.alb", fs::copy_options::overwrite_existing);
        fs::copy_file(folder / "dictionary.rows", folder / "default.dic", fs::copy_options::overwrite_existing);
    };
    for (int round = 0; round < rounds; ++round) {
        restore();
        Editor editor;
        double took = 0;
        // The Playlist Editor: open, select all, Delete, Cancel; open again, a drop, OK.
        figures.Add("Playlist Editor: open", bench.Open(kPlaylist, kPlaylistButton, &editor));
        const Rect list = editor.Area(2, 2, 324, 188);
        figures.Add("Playlist Editor: click a row", bench.Act([&] { x.Click(list.x + list.width / 2, list.y + 8); }, list, 300));
        figures.Add("Playlist Editor: select all (Ctrl+A)", bench.Act([&] { x.Key(XK_a, XK_Control_L); }, list, 300));
        figures.Add("Playlist Editor: Delete every row", bench.Act([&] { x.Key(XK_Delete); }, list, 300));
        if (!x.Blank(list)) Fail("rows were left after select all and Delete");
        figures.Add("Playlist Editor: Cancel", bench.Close(editor, 301, 201));
        bench.Open(kPlaylist, kPlaylistButton, &editor);
        figures.Add("Playlist Editor: " + dropped, bench.DropOn(editor, list, tree, &took));
        double rebuilt = 0;
        figures.Add("Playlist Editor: OK and the save, until it is gone", bench.Close(editor, 27, 201, &rebuilt));
        figures.Add("then the player's titles of the new album", rebuilt);
        const size_t albumRows = CountLines(folder / "album.rows"), stored = CountLines(folder / "default.alb");
        if (stored != albumRows + files)
            Fail("the album holds " + std::to_string(stored) + " entries after the drop and OK, not " + std::to_string(albumRows + files));
        // The Dictionary Editor: open, Delete a row, Sort, a drop, OK.
        figures.Add("Dictionary Editor: open", bench.Open(kDictionary, kDictionaryButton, &editor));
        const Rect lists = editor.Area(2, 12, 337, 192);
        const Rect fileList = editor.Area(2, 12, 168, 192);
        figures.Add("Dictionary Editor: click a row",
                    bench.Act([&] { x.Click(fileList.x + fileList.width / 2, fileList.y + 24); }, lists, 300));
        figures.Add("Dictionary Editor: Delete a row", bench.Act([&] { x.Key(XK_Delete); }, lists, 300));
        figures.Add("Dictionary Editor: Sort",
                    bench.Act([&] { x.Click(editor.X(124), editor.Y(214)); }, lists, 300));
        figures.Add("Dictionary Editor: " + dropped, bench.DropOn(editor, lists, tree, &took));
        figures.Add("Dictionary Editor: OK and the save, until it is gone", bench.Close(editor, 27, 214, &rebuilt));
        figures.Add("then the player's titles with the new names", rebuilt);
        // One entry deleted, one for each dropped file's name: two lines each.
        const size_t dictionaryLines = CountLines(folder / "dictionary.rows"), storedLines = CountLines(folder / "default.dic");
        if (storedLines != dictionaryLines - 2 + 2 * files)
            Fail("the dictionary holds " + std::to_string(storedLines / 2) + " entries after Delete, the drop and OK");
        std::printf("round %d:", round + 1);
        for (const std::string& name : figures.order) std::printf(" %.0f", figures.values[name].back());
        std::printf(" ms\n");
        std::fflush(stdout);
    }
    std::printf("The longest freeze of the window during each action, %zu rows, %d rounds (median, most; "
                "target: median at most 200 ms):\n", CountLines(folder / "album.rows"), rounds);
    int status = 0;
    for (const std::string& name : figures.order) {
        const std::vector<double>& v = figures.values[name];
        const double median = Median(v), most = *std::max_element(v.begin(), v.end());
        std::printf("  %-53s %8.1f ms %8.1f ms%s\n", name.c_str(), median, most, median > 200 ? "  OVER" : "");
        if (median > 200) status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "drop" && argc == 6) return DropBench(std::atoi(argv[2]), argv[3], std::strtoul(argv[4], nullptr, 10), argv[5]);
    if (mode == "freeze" && argc == 6) return FreezeBench(std::atoi(argv[2]), argv[3], std::strtoul(argv[4], nullptr, 10), argv[5]);
    std::fprintf(stderr, "usage: %s drop ROUNDS TREE FILES FOLDER | freeze ROUNDS TREE FILES FOLDER\n", argv[0]);
    return 2;
}
