// Linked into every test program: before anything else runs, HOME and the XDG data, config,
// state and cache folders point at fresh folders of this run under the build tree, removed
// again when the program ends. No test reads or writes the user's real files, however it is
// started (a holidays.tsv of the user's would change what the tests see).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateHome {
  public:
    PrivateHome() {
        const std::filesystem::path parent = std::filesystem::path(KELVARA_TEST_DIR) / "homes";
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        RemoveLeftovers(parent);
        std::string pattern = (parent / ("run-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror(("cannot make a private home under " + parent.string()).c_str());
            std::abort();
        }
        root_ = pattern;
        owner_ = ::getpid();
        const std::string home = root_ + "/home";
        ::mkdir(home.c_str(), 0700);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
    }
    ~PrivateHome() {
        // A child the test forked leaves the folders to its parent.
        if (::getpid() == owner_) {
            std::error_code ec;
            std::filesystem::remove_all(root_, ec);
        }
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

  private:
    // The folders of runs that ended without removing theirs (a child that aborts on purpose,
    // a killed test): their process is gone.
    static void RemoveLeftovers(const std::filesystem::path& parent) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("run-", 0) != 0) {
                continue;
            }
            const long pid = std::strtol(name.c_str() + 4, nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
                std::filesystem::remove_all(entry.path(), ec);
            }
        }
    }

    std::string root_;
    pid_t owner_ = 0;
};

const PrivateHome kPrivateHome;

}  // namespace
