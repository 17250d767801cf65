// Linked into every test executable: before main() runs, the test gets a home,
// config, data, cache, state, runtime and temporary folder of its own, a fixed
// locale and time zone, and none of the desktop settings of whoever runs it.
// Every program the test starts inherits them. Nothing of the machine's state
// decides a result, and the test leaves nothing behind: the folders go when
// it ends.
//
// A test that runs itself again (with conditions set for the child) is
// already isolated: the child keeps what its parent gave it.
//
// A test's settings file lies beside its executable, as in a portable program
// folder. So that two runs of one test never share it, the test runs from a
// program folder of its own: a link to its executable beside links to every
// other program of the build, started in place of the first process.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char *const kMarker = "OVZ_TEST_ISOLATED";
// The process that owns the folders: the same one after it has started
// itself again from its own program folder, and none of its children.
const char *const kOwner = "OVZ_TEST_ISOLATION_OWNER";

// Desktop and developer settings that change how Qt looks, scales, speaks or connects.
const char *const kForeignVariables[] = {
    "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES",
    "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION",
    "LANGUAGE", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
    "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "QT_FONT_DPI", "QT_DEVICE_PIXEL_RATIO", "QT_LOGGING_RULES", "QT_IM_MODULE", "QT_QUICK_BACKEND",
    "QT_XCB_GL_INTEGRATION", "QT_WAYLAND_DECORATION", "XMODIFIERS", "GTK_THEME", "XDG_CURRENT_DESKTOP",
    "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "http_proxy", "HTTP_PROXY", "https_proxy",
    "HTTPS_PROXY", "ftp_proxy", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY",
};

class IsolatedEnvironment
{
public:
    IsolatedEnvironment()
    {
        if (const char *root = std::getenv(kMarker)) {
            const char *owner = std::getenv(kOwner);
            if (owner && std::to_string(getpid()) == owner) {
                m_root = root;
                unsetenv(kOwner);
            }
            return;
        }
        const char *temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/ovz-test-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("test isolation: no private folder");
            std::exit(2);
        }
        m_root = pattern;

        // A Wayland socket is named relative to the runtime folder, which changes now.
        const char *wayland = std::getenv("WAYLAND_DISPLAY");
        const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        if (wayland && *wayland != '/' && runtime)
            setenv("WAYLAND_DISPLAY", (std::string(runtime) + '/' + wayland).c_str(), 1);

        for (const char *name : kForeignVariables)
            unsetenv(name);
        setenv("LANG", "C.UTF-8", 1);
        setenv("TZ", "Europe/Prague", 1);
        setenv("XDG_CONFIG_DIRS", "/etc/xdg", 1);
        setenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share", 1);
        place("HOME", "home");
        place("XDG_CONFIG_HOME", "config");
        place("XDG_DATA_HOME", "data");
        place("XDG_CACHE_HOME", "cache");
        place("XDG_STATE_HOME", "state");
        place("XDG_RUNTIME_DIR", "runtime");
        place("TMPDIR", "tmp");
        setenv(kMarker, m_root.c_str(), 1);
        runFromOwnProgramFolder();
    }

    ~IsolatedEnvironment()
    {
        if (!m_root.empty())
            fs::remove_all(m_root, m_ignored);
    }

private:
    // Only returns when the folder cannot be made; the test then runs where
    // it lies, as before.
    void runFromOwnProgramFolder()
    {
        const fs::path executable = fs::read_symlink("/proc/self/exe", m_ignored);
        const fs::path folder = m_root / "bin";
        if (executable.empty() || !fs::create_directory(folder, m_ignored))
            return;
        for (const fs::directory_entry &entry : fs::directory_iterator(executable.parent_path(), m_ignored)) {
            if (entry.path() != executable && entry.path().extension() != ".ini")
                fs::create_symlink(entry.path(), folder / entry.path().filename(), m_ignored);
        }
        // A link would resolve back to the shared folder: the program's own
        // file is a hard link, or a copy on another file system.
        const fs::path own = folder / executable.filename();
        fs::create_hard_link(executable, own, m_ignored);
        if (m_ignored && !fs::copy_file(executable, own, m_ignored))
            return;
        std::ifstream commandLine("/proc/self/cmdline", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(commandLine), std::istreambuf_iterator<char>()};
        std::vector<std::string> arguments;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\0', at), text.size());
            arguments.emplace_back(text, at, end - at);
            at = end + 1;
        }
        std::vector<char *> argv;
        for (std::string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        setenv(kOwner, std::to_string(getpid()).c_str(), 1);
        execv(own.c_str(), argv.data());
        unsetenv(kOwner);
    }

    void place(const char *variable, const char *folder)
    {
        const fs::path path = m_root / folder;
        fs::create_directories(path, m_ignored);
        chmod(path.c_str(), 0700);
        setenv(variable, path.c_str(), 1);
    }

    fs::path m_root;
    std::error_code m_ignored;
};

const IsolatedEnvironment isolation;

} // namespace
