// Resource lookup confined to the resource roots, plus the writable directory and atomic
// file replacement the settings store and saves rely on.
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The size test keeps a lone "/" intact: "/data//" becomes "/data", but "/" stays "/". An empty
// string passes through unchanged.
std::string withoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// A name from content must be relative and must not climb: "a/../b" is refused too, so a
// table cannot probe what lies around the root.
bool isSafeRelativeName(const std::string& name) {
    // System calls stop at the first NUL, so with one inside the name the path checked here and
    // the path opened later would differ.
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
    fs::path p(name);
    // Comparing whole components refuses "a/../b" but still allows a file called "a..b".
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

// True when `path` exists and its canonical form lies inside the canonical `root`.
bool isInside(const fs::path& path, const fs::path& canonicalRoot) {
    std::error_code ec;
    fs::path real = fs::canonical(path, ec);
    if (ec) return false;
    auto r = canonicalRoot.begin();
    auto p = real.begin();
    // Walks both paths component by component, since a plain string prefix test would take
    // "/data/res2" to be inside "/data/res". The root itself counts as inside.
    for (; r != canonicalRoot.end(); ++r, ++p) {
        if (p == real.end() || *p != *r) return false;
    }
    return true;
}

std::optional<fs::path> canonicalDir(const std::string& dir) {
    if (dir.empty()) return std::nullopt;
    std::error_code ec;
    // Canonicalising needs the directory to exist, so a root that has not been created gives
    // nullopt and the callers skip it instead of failing the lookup.
    fs::path real = fs::canonical(dir, ec);
    if (ec) return std::nullopt;
    return real;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::error_code ec;
    // A lookup can also return a directory, so the type is checked before opening.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // Only the input stream is tested. Copying an empty file sets the fail bit on `out`, and that
    // must not turn an empty file into a missing one.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

// A single write may take only part of the data. If 4 of 10 bytes go out, the next call starts at
// offset 4 with 6 left. On failure errno is left as it was for the caller to report.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard lock(m_cacheMutex);
    m_cache.clear();
}

void FileUtils::setResourceRoots(const std::vector<std::string>& roots) {
    purgeCachedEntries();
    m_roots.clear();
    for (const auto& r : roots) {
        if (!r.empty()) m_roots.push_back(withoutTrailingSlash(r));
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    purgeCachedEntries();
    m_searchPaths.clear();
    for (const auto& p : paths) {
        // A search path of "/" survives the stripping and is then refused below as absolute.
        std::string clean = withoutTrailingSlash(p);
        if (clean.empty()) continue;
        if (!isSafeRelativeName(clean)) {
            log("FileUtils: search path \"%s\" must be relative to the resource root; ignored",
                p.c_str());
            continue;
        }
        m_searchPaths.push_back(clean);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string cached;
    {
        // The hit is copied out so that the lock is not held during the file system calls that
        // follow.
        std::lock_guard lock(m_cacheMutex);
        if (auto it = m_cache.find(name); it != m_cache.end()) cached = it->second;
    }
    // A remembered path holds no symlink, so one lstat shows it is still the same plain
    // file; a removed or replaced one is looked up afresh.
    if (!cached.empty()) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(cached, ec);
        if (!ec && (fs::is_regular_file(st) || fs::is_directory(st))) return cached;
    }
    std::string full = resolve(name);
    std::lock_guard lock(m_cacheMutex);
    if (full.empty()) {
        m_cache.erase(name);
        return full;
    }
    std::error_code ec;
    // The canonical path equals the found one only if that is absolute and has no symlink in it.
    // Paths under a relative root therefore never enter the cache and are resolved on each call.
    if (fs::canonical(full, ec) == fs::path(full) && !ec)
        m_cache.insert_or_assign(name, full);
    else
        m_cache.erase(name);
    return full;
}

std::string FileUtils::resolve(const std::string& name) const {
    if (!name.empty() && name[0] == '/') {
        // A path the game built itself (a resource's full path, a file it saved).
        std::error_code ec;
        // Dropping the leading slash lets the relative-name check serve here too: it refuses ".."
        // components, and also "/" (nothing left) and "//a" (still absolute).
        if (!isSafeRelativeName(name.substr(1)) || !fs::exists(name, ec)) return "";
        return isTrustedAbsolute(name) ? fs::path(name).lexically_normal().string() : "";
    }
    if (!isSafeRelativeName(name)) return "";
    for (const auto& root : m_roots) {
        auto realRoot = canonicalDir(root);
        if (!realRoot) continue;
        std::vector<std::string> candidates;
        candidates.reserve(m_searchPaths.size() + 1);
        // The order of candidates decides which file wins. With search paths "hd" and "sd",
        // "a.png" is tried as root/hd/a.png, root/sd/a.png, then root/a.png, before the next root
        // is looked at.
        for (const auto& sp : m_searchPaths) candidates.push_back(root + "/" + sp + "/" + name);
        candidates.push_back(root + "/" + name);
        for (const auto& c : candidates) {
            std::error_code ec;
            if (!fs::exists(c, ec)) continue;
            // A candidate that leaves the root through a symlink is passed over, and the later
            // ones still get their turn. The path returned is normalised as text only, so symlinks
            // within the root remain visible in it.
            if (isInside(c, *realRoot)) return fs::path(c).lexically_normal().string();
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isTrustedAbsolute(const std::string& path) const {
    std::vector<std::string> dirs = m_roots;
    dirs.push_back(m_writablePath.empty() ? defaultDataDirectory() : m_writablePath);
    for (const auto& d : dirs) {
        auto real = canonicalDir(d);
        if (real && isInside(path, *real)) return true;
    }
    return false;
}

std::optional<std::string> FileUtils::getFileData(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) return std::nullopt;
    return readWholeFile(full);
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Absolute paths accepted under the old writable directory may no longer qualify, so they are
    // forgotten.
    purgeCachedEntries();
    m_writablePath = dir.empty() ? std::string() : withoutTrailingSlash(dir) + "/";
}

std::string FileUtils::getWritablePath() const {
    std::string dir = m_writablePath.empty() ? defaultDataDirectory() + "/" : m_writablePath;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A failure is only logged. The caller still gets the path, and its own write will then report
    // the error.
    if (ec)
        log("FileUtils: cannot create writable directory %s: %s", dir.c_str(),
            ec.message().c_str());
    return dir;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    fs::path target(path);
    fs::path dir = target.parent_path();
    // A bare file name has no parent, and the directory sync at the end needs something it can
    // open.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);

    static std::atomic<unsigned> counter{0};
    // The process id keeps processes apart and the counter keeps calls within one process apart,
    // as in "save.tmp-412-0" and "save.tmp-412-1". removeStaleTemporaries reads the id back out of
    // this name, so the two must change together.
    std::string tmp =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot create %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the final name pointing
    // at incomplete contents.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno. A close error is reported only if nothing
    // failed before it.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        log("FileUtils: cannot write %s: %s", tmp.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    // Rename swaps the file in one step, so a reader sees either the old contents or the new, and
    // a failure leaves the old file in place.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        log("FileUtils: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The new file may shadow one found before under a later search path or root.
    getInstance().purgeCachedEntries();
    // The rename itself must reach the disk, or a crash could bring back the old file.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the directory is best effort: the file has already been replaced, so failing here
    // does not change the result.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void FileUtils::removeStaleTemporaries(const std::string& path) {
    fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        // "<file>.tmp-<pid>-<n>": the writer's process id follows the prefix.
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Text without digits parses as 0, and kill treats zero and negative ids as process
        // groups, so neither may reach it.
        if (pid <= 0) continue;
        // Signal 0 sends nothing and only tests whether the process exists. An error such as EPERM
        // still means it is alive, so only ESRCH lets the file be deleted.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code rmEc;
        fs::remove(entry.path(), rmEc);
    }
}

std::string defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and are ignored.
    if (xdg && xdg[0] == '/') return withoutTrailingSlash(xdg) + "/pavix";
    const char* home = std::getenv("HOME");
    // HOME counts as unset when it is empty. The password database is asked next, and /tmp is the
    // last resort.
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    if (homeDir.empty()) homeDir = "/tmp";
    return withoutTrailingSlash(homeDir) + "/.local/share/pavix";
}

}  // namespace engine
