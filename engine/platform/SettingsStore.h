#pragma once
// The key-value settings store: string keys and values kept in memory, committed to one
// file on flush(). The file is written atomically; a torn or unreadable file is moved
// aside (with a log line) and the store starts empty, so the game starts from defaults.
#include <map>
#include <string>

namespace engine {

class SettingsStore {
public:
    static SettingsStore& getInstance();

    // Loads the store from this file (missing file: empty store). Keeps the path for flush.
    void open(const std::string& path);
    const std::string& getPath() const { return m_path; }
    // Starts an empty store that lives in memory only: flush() succeeds and writes
    // nothing. For headless runs (the board driver, benchmarks) that must never touch a
    // save on disk.
    void openInMemory();
    bool isInMemory() const { return m_inMemory; }

    std::string getStringForKey(const std::string& key, const std::string& def = "") const;
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);
    void clear();
    // Commits to the file; false (with a log line) when it could not be written.
    bool flush();
    // The exact bytes flush() writes.
    std::string serialize() const;

private:
    std::map<std::string, std::string> m_values;
    std::string m_path;
    bool m_inMemory = false;
};

}  // namespace engine
