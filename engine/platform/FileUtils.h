#pragma once
// Finding and reading resource files. Resources live under one or more resource roots
// (the build's generated assets, then the committed ones). A relative name is looked up
// under each root, first inside each search path in order, then as given. Names are never
// allowed to leave a root: "..", absolute paths and symlink escapes resolve to nothing.
// The one exception is an absolute path that already lies inside a resource root or the
// writable directory (a full path from here, or a file the game saved): it stands for itself.
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setResourceRoots(const std::vector<std::string>& roots);
    const std::vector<std::string>& getResourceRoots() const { return m_roots; }
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // Full path of an existing resource, or "" when there is none (or it would escape).
    // Found paths are remembered per name until the roots, the search paths or the
    // writable directory change, or a file is written through here; a remembered file that
    // is gone is looked up again. A file put by hand where it would shadow a remembered one
    // is seen after purgeCachedEntries().
    std::string fullPathForFilename(const std::string& name) const;
    // Forgets every remembered path (for a caller that put or removed files itself).
    void purgeCachedEntries();
    bool isFileExist(const std::string& name) const;
    // Whole file as bytes; nullopt when missing or unreadable. Absolute paths inside a root
    // or the writable directory are accepted too.
    std::optional<std::string> getFileData(const std::string& name) const;

    // Directory the game may write to (ends with '/'); created on demand.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;

    // Writes bytes atomically: temporary file in the same folder, flushed to disk, renamed.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes);
    // Deletes temporaries of `path` left by a writer that died mid-write (its process is
    // gone); a live writer's temporary is left alone.
    static void removeStaleTemporaries(const std::string& path);

private:
    // An absolute path that lies (canonically) inside a resource root or the writable dir.
    bool isTrustedAbsolute(const std::string& path) const;
    std::string resolve(const std::string& name) const;

    // Only hits without symlinks are kept: a file that appears later is still found.
    mutable std::mutex m_cacheMutex;
    mutable std::unordered_map<std::string, std::string> m_cache;

    std::vector<std::string> m_roots;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

// The user's data directory: $XDG_DATA_HOME/pavix or ~/.local/share/pavix.
std::string defaultDataDirectory();

}  // namespace engine
