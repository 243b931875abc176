/*
 * Runs child processes for the tests and offers small helpers for temporary folders, files and
 * JSON output. SpawnProcess connects a child's three standard streams to pipes and hands the
 * parent's ends to the caller. RunProcess builds on it: one poll loop feeds the input and collects
 * both outputs until they close or time runs out, and then the child is reaped. Doing all three in
 * one loop matters, because a child blocked on a full output pipe would stop reading its input.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

// The caller owns the returned pid and the three descriptors, and has to close the descriptors and
// wait for the process. The first argument must be a path to the program, since execv does not
// search PATH.
Spawned SpawnProcess(const std::vector<std::string>& argv) {
    // A child that exits without reading its input (a bad flag, say) must not
    // take the test down with SIGPIPE when we write to it.
    signal(SIGPIPE, SIG_IGN);
    // Everything the child needs is made before the fork: in a parent with threads (a test's HTTP
    // server, say) another thread may hold the allocator's lock at that moment, and a child that
    // allocates before its exec then waits on that lock for ever.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The copies on 0, 1 and 2 are enough. If the child kept the write end of its own input
        // pipe, it would never see end of input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, and RunProcess reports the 127 as an ordinary exit code.
        _exit(127);
    }
    // Were the parent to keep the write ends of the output pipes, its reads would never reach end
    // of file, even after the child had gone.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    return Spawned{pid, in[1], out[0], err[0]};
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input) {
    const Spawned child = SpawnProcess(argv);
    const pid_t pid = child.pid;
    ProcessResult r;
    std::size_t written = 0;
    bool inOpen = true;
    // With nothing to send, closing at once gives the child end of input instead of leaving it
    // waiting.
    if (input.empty()) {
        close(child.in);
        inOpen = false;
    }
    bool outOpen = true, errOpen = true;
    char buf[65536];
    const auto deadline = std::chrono::steady_clock::now() + kProcessPatience;
    while (outOpen || errOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // A hang is a failure with what the child had printed so far, not a stuck test run.
            kill(pid, SIGKILL);
            r.err += "\n[test] killed: the process was still running after " +
                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kProcessPatience).count()) + " s\n";
            break;
        }
        pollfd fds[3];
        int n = 0;
        // Closed streams are left out of the poll, so positions shift: once output has closed,
        // errors take slot 0 and input slot 1. An index of -1 marks a stream that was not polled
        // in this pass.
        int outIdx = -1, errIdx = -1, inIdx = -1;
        if (outOpen) { fds[n] = {child.out, POLLIN, 0}; outIdx = n++; }
        if (errOpen) { fds[n] = {child.err, POLLIN, 0}; errIdx = n++; }
        if (inOpen) { fds[n] = {child.in, POLLOUT, 0}; inIdx = n++; }
        // Sleeps for at most a second, or for the time left if that is shorter, so the deadline is
        // checked again even when the child is silent.
        if (poll(fds, static_cast<nfds_t>(n), static_cast<int>(std::min<long long>(left.count(), 1000))) < 0) break;
        if (inIdx >= 0 && (fds[inIdx].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t w = write(child.in, input.data() + written, input.size() - written);
            if (w > 0) written += static_cast<std::size_t>(w);
            // A failed write means that the child no longer reads. That ends the sending but not
            // the run, because its output is still wanted.
            if (w < 0 || written == input.size()) {
                close(child.in);
                inOpen = false;
            }
        }
        auto drain = [&](int idx, int fd, std::string& into, bool& open) {
            // A hang-up can arrive with data still in the pipe, so it leads to a read as well; the
            // stream closes only when a read returns nothing or fails.
            if (idx < 0 || !(fds[idx].revents & (POLLIN | POLLHUP | POLLERR))) return;
            const ssize_t got = read(fd, buf, sizeof buf);
            if (got > 0)
                into.append(buf, static_cast<std::size_t>(got));
            else {
                close(fd);
                open = false;
            }
        };
        drain(outIdx, child.out, r.out, outOpen);
        drain(errIdx, child.err, r.err, errOpen);
    }
    if (inOpen) close(child.in);
    if (outOpen) close(child.out);
    if (errOpen) close(child.err);
    int status = 0;
    waitpid(pid, &status, 0);
    // Only one of the two fields is filled in. A child killed at the deadline shows up through
    // signal, not through exitCode.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

std::string MakeTempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp writes the final name over the six X characters, so it needs a writable,
    // null-terminated copy. The folder is the caller's to remove.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp");
    return buf.data();
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) v.push_back(nlohmann::json::parse(line));
    return v;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool IsLibraryMapped(const std::string& name) {
    std::istringstream maps(ReadFile("/proc/self/maps"));
    for (std::string line; std::getline(maps, line);) {
        // Only the part from the last slash on is searched, so a folder with a matching name does
        // not count. For a mapping of /usr/lib/libfoo.so.1, "libfoo" matches and "usr" does not.
        const auto slash = line.rfind('/');
        if (slash != std::string::npos && line.find(name, slash) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testsupport
