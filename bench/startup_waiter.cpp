// Starts a program and times it from exec to its window on screen: mapped,
// then painted (the first drawing into the mapped window, seen through the
// DAMAGE extension). One second after the paint it reads the program's
// resident memory, then ends it with SIGTERM.
//   bench_startup_waiter [-n TITLE] [-s SETTLE_MS] [-t TIMEOUT_MS] -- PROGRAM [ARGS...]
// Prints "MAP_MS PAINT_MS RSS_KB CPU_MS" on one line (CPU_MS: the program's
// time on a CPU up to the paint); exit 1 when the window never
// came (the program's exit status or the timeout on standard error).
//
// Plain xcb with the DAMAGE requests written out by hand: the bench needs no
// development package beyond libxcb's.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

xcb_extension_t damageExtension = {"DAMAGE", 0};

constexpr std::uint8_t kDamageQueryVersion = 0;
constexpr std::uint8_t kDamageCreate = 1;
constexpr std::uint8_t kReportNonEmpty = 3;

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

bool DamageQueryVersion(xcb_connection_t* c) {
    struct {
        std::uint8_t major, minor;
        std::uint16_t length;
        std::uint32_t clientMajor, clientMinor;
    } req{0, 0, 0, 1, 1};
    // Two slots in front for xcb's own use, as its generated requests have.
    iovec parts[4] = {{nullptr, 0}, {nullptr, 0}, {&req, sizeof req}, {nullptr, 0}};
    xcb_protocol_request_t proto{2, &damageExtension, kDamageQueryVersion, 0};
    const unsigned seq = xcb_send_request(c, XCB_REQUEST_CHECKED, parts + 2, &proto);
    xcb_generic_error_t* error = nullptr;
    void* reply = xcb_wait_for_reply(c, seq, &error);
    const bool ok = reply != nullptr && error == nullptr;
    std::free(reply);
    std::free(error);
    return ok;
}

void DamageCreate(xcb_connection_t* c, xcb_window_t window) {
    struct {
        std::uint8_t major, minor;
        std::uint16_t length;
        std::uint32_t damage, drawable;
        std::uint8_t level, pad[3];
    } req{0, 0, 0, xcb_generate_id(c), window, kReportNonEmpty, {0, 0, 0}};
    iovec parts[4] = {{nullptr, 0}, {nullptr, 0}, {&req, sizeof req}, {nullptr, 0}};
    xcb_protocol_request_t proto{2, &damageExtension, kDamageCreate, 1};
    xcb_send_request(c, 0, parts + 2, &proto);
}

std::string WindowName(xcb_connection_t* c, xcb_window_t window) {
    static const char utf8[] = "UTF8_STRING";
    static const char netName[] = "_NET_WM_NAME";
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r != nullptr ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return a;
    };
    static const xcb_atom_t netWmName = atom(netName);
    static const xcb_atom_t utf8String = atom(utf8);
    for (const auto& [property, type] : {std::pair{netWmName, utf8String}, std::pair{xcb_atom_t{XCB_ATOM_WM_NAME},
                                                                                        xcb_atom_t{XCB_ATOM_ANY}}}) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 256), nullptr);
        std::string name;
        if (r != nullptr && xcb_get_property_value_length(r) > 0)
            name.assign(static_cast<const char*>(xcb_get_property_value(r)),
                        static_cast<std::size_t>(xcb_get_property_value_length(r)));
        std::free(r);
        if (!name.empty())
            return name;
    }
    return {};
}

long ResidentKb(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::sscanf(line, "VmRSS: %ld", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// Time on a CPU of all the program's threads so far, in ms: less noisy than
// the time to the window on a busy machine, and blind to waits.
double CpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return -1;
    unsigned long long ns = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        FILE* f = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r");
        unsigned long long run = 0;
        if (f != nullptr && std::fscanf(f, "%llu", &run) == 1)
            ns += run;
        if (f != nullptr)
            std::fclose(f);
    }
    closedir(dir);
    return static_cast<double>(ns) / 1e6;
}

void Usage() {
    std::fprintf(stderr, "usage: bench_startup_waiter [-n TITLE] [-s SETTLE_MS] [-t TIMEOUT_MS] -- PROGRAM [ARGS...]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    std::string title = "Form1";
    int settleMs = 1000;
    int timeoutMs = 10000;
    int opt;
    while ((opt = getopt(argc, argv, "n:s:t:")) != -1) {
        switch (opt) {
        case 'n': title = optarg; break;
        case 's': settleMs = std::atoi(optarg); break;
        case 't': timeoutMs = std::atoi(optarg); break;
        default: Usage();
        }
    }
    if (optind >= argc)
        Usage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "bench_startup_waiter: cannot open the display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &damageExtension);
    if (damage == nullptr || damage->present == 0 || !DamageQueryVersion(c)) {
        std::fprintf(stderr, "bench_startup_waiter: the X server has no DAMAGE extension\n");
        return 2;
    }
    const std::uint8_t damageNotify = damage->first_event;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    // Selected before the program starts: none of its windows is missed.
    xcb_get_input_focus_reply_t* sync = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    std::free(sync);

    const double t0 = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[optind], argv + optind);
        std::perror(argv[optind]);
        _exit(127);
    }
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }

    std::unordered_set<xcb_window_t> candidates; // top-level windows of anyone, named or not yet
    xcb_window_t target = XCB_WINDOW_NONE;
    double mapMs = -1;
    double paintMs = -1;
    double cpuMs = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (paintMs < 0) {
        const double left = t0 + timeoutMs - NowMs();
        if (left <= 0) {
            std::fprintf(stderr, "bench_startup_waiter: no window \"%s\" after %d ms\n", title.c_str(), timeoutMs);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return 1;
        }
        xcb_generic_event_t* ev = xcb_poll_for_event(c);
        if (ev == nullptr) {
            if (xcb_connection_has_error(c) != 0)
                return 2;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "bench_startup_waiter: the program ended before its window (status %d)\n", status);
                return 1;
            }
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, static_cast<int>(left < 20 ? left + 1 : 20));
            continue;
        }
        const double now = NowMs();
        const std::uint8_t type = ev->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
            if (e->parent == root && target == XCB_WINDOW_NONE) {
                const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, e->window, XCB_CW_EVENT_MASK, &mask);
                DamageCreate(c, e->window);
                xcb_flush(c);
                candidates.insert(e->window);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(ev);
            if (target == XCB_WINDOW_NONE && e->event == e->window && candidates.count(e->window) != 0 &&
                WindowName(c, e->window) == title) {
                target = e->window;
                mapMs = now - t0;
            }
        } else if (type == damageNotify) {
            // type, level, sequence, drawable, damage, ...
            std::uint32_t drawable = 0;
            std::memcpy(&drawable, reinterpret_cast<const char*>(ev) + 4, sizeof drawable);
            if (target != XCB_WINDOW_NONE && drawable == target) {
                paintMs = now - t0;
                cpuMs = CpuMs(pid);
            }
        }
        std::free(ev);
    }

    // Memory once the program has settled.
    const double settleEnd = NowMs() + settleMs;
    for (double left = settleMs; left > 0; left = settleEnd - NowMs())
        usleep(static_cast<useconds_t>(left * 1000));
    const long rss = ResidentKb(pid);
    // Asked to end; made to, should it not within three seconds.
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    xcb_disconnect(c);
    std::printf("%.1f %.1f %ld %.1f\n", mapMs, paintMs, rss, cpuMs);
    return 0;
}
