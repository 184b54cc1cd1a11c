#pragma once

// Running GigE Vision traffic where it cannot leave the machine: a network namespace of its
// own holding only the loopback interface. Discovery broadcasts on every interface there is,
// so anything that discovers or streams runs inside one: the test or benchmark starts itself
// again under unshare(1) and the copy inside checks where it is before touching a camera.

#include <net/if.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace lumo::test {

inline constexpr const char* kInsideVariable = "LUMO_LOOPBACK_NAMESPACE";

// The interfaces of this process's network namespace are loopback alone.
inline bool onlyLoopback() {
    struct if_nameindex* all = if_nameindex();
    if (!all) {
        return false;
    }
    bool loopbackOnly = true;
    for (struct if_nameindex* i = all; i->if_index != 0; ++i) {
        loopbackOnly = loopbackOnly && std::strcmp(i->if_name, "lo") == 0;
    }
    if_freenameindex(all);
    return loopbackOnly;
}

inline bool loopbackUp() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        return false;
    }
    ifreq req{};
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &req) == 0;
    req.ifr_flags = static_cast<short>(req.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ioctl(fd, SIOCSIFFLAGS, &req) == 0;
    close(fd);
    return up;
}

inline std::string findTool(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(at, end - at)) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        at = end + 1;
    }
    return {};
}

inline pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

inline int waitExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline void stop(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitExit(pid);
    }
}

// A spawned helper process that is stopped however the test ends: a failed assertion must not
// leave it running and holding the test's output open.
class SpawnedProcess {
public:
    explicit SpawnedProcess(const std::vector<std::string>& args) : pid_(spawn(args)) {}
    ~SpawnedProcess() { stop(pid_); }
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    bool running() const { return pid_ > 0; }
    void stopNow() {
        stop(pid_);
        pid_ = -1;
    }

private:
    pid_t pid_;
};

// unshare's arguments for a namespace with only loopback: a new user namespace as well when
// not root. Empty when unshare is missing or the system refuses namespaces.
inline std::vector<std::string> unshareCommand() {
    const std::string unshare = findTool("unshare");
    if (unshare.empty()) {
        return {};
    }
    std::vector<std::string> cmd{unshare, geteuid() == 0 ? "--net" : "-rn"};
    std::vector<std::string> probe = cmd;
    probe.push_back(findTool("true"));
    const pid_t pid = spawn(probe);
    return pid > 0 && waitExit(pid) == 0 ? cmd : std::vector<std::string>{};
}

// Runs this program again inside a namespace with only loopback, with the given arguments and
// the marker variable set (plus `extraEnv`, NAME=VALUE). The exit code of the copy, or -1
// when no namespace could be made.
inline int runInsideLoopbackNamespace(const std::vector<std::string>& args,
                                      const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> cmd = unshareCommand();
    if (cmd.empty()) {
        return -1;
    }
    cmd.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
    cmd.insert(cmd.end(), args.begin(), args.end());
    setenv(kInsideVariable, "1", 1);
    for (const std::string& e : extraEnv) {
        const std::size_t eq = e.find('=');
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    const pid_t pid = spawn(cmd);
    unsetenv(kInsideVariable);
    for (const std::string& e : extraEnv) {
        unsetenv(e.substr(0, e.find('=')).c_str());
    }
    return pid > 0 ? waitExit(pid) : -1;
}

inline bool insideLoopbackNamespace() {
    const char* v = std::getenv(kInsideVariable);
    return v && std::strcmp(v, "1") == 0 && onlyLoopback();
}

}  // namespace lumo::test
