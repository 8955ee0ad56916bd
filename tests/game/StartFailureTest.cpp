// The real Vortall executable started with a model list that lacks one of the models the
// game needs: the start fails with a line naming the model and the process ends with 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path shipped = fs::path(VORTALL_SOURCE_DIR) / "data";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A data directory holding a copy of the executable (so that it finds its data beside it)
// and links to the shipped content, with a model list of the given models only.
class Installation {
public:
    explicit Installation(const std::vector<std::string>& models)
        : root(fs::temp_directory_path() /
               ("vortall-start-" + std::to_string(::getpid()) + "-" + models.front())) {
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy_file(VORTALL_EXECUTABLE, root / "Vortall");
        fs::permissions(root / "Vortall", fs::perms::owner_all, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const std::string name = entry.path().filename().string();
            if (name != "models.txt" && name != "config.def" && name != "examples" &&
                entry.path().extension() != ".log") {
                fs::create_symlink(entry.path(), root / name);
            }
        }
        std::string list = std::to_string(models.size()) + "\n";
        for (const std::string& model : models) {
            list += model + " ModelShape 1 " + model + ".obj\n";
        }
        writeFile(root / "models.txt", list);
        writeFile(root / "config.def", "<View>\n  <Width>320</Width>\n  <Height>240</Height>\n</View>\n");
    }
    ~Installation() { fs::remove_all(root); }

    // Runs the executable; its exit status, or -1 when it had to be killed after a minute.
    int run() const {
        const fs::path console = root / "console.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            const std::string executable = (root / "Vortall").string();
            execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string log() const {
        for (const auto& entry : fs::directory_iterator(root)) {
            if (entry.path().extension() == ".log") {
                return readFile(entry.path());
            }
        }
        return std::string();
    }

private:
    fs::path root;
};

TEST(StartFailure, AMissingModelFailsTheWorldWithALineNamingIt) {
    const std::vector<std::string> all{"asteroid", "asteroid2", "spaceship"};
    for (const std::string& missing : all) {
        SCOPED_TRACE(missing);
        std::vector<std::string> present;
        for (const std::string& model : all) {
            if (model != missing) {
                present.push_back(model);
            }
        }
        Installation installation(present);
        EXPECT_EQ(installation.run(), 1);
        const std::string log = installation.log();
        EXPECT_NE(log.find("[Success] model retrieved\n"), std::string::npos) << log;
        EXPECT_NE(log.find("[ERROR] model " + missing + " is not loaded: check models.txt\n"),
                  std::string::npos);
        EXPECT_NE(log.find("[ERROR] unable to initialize world\n"), std::string::npos);
        EXPECT_EQ(log.find("[Success] world initialized"), std::string::npos);
    }
}

} // namespace
