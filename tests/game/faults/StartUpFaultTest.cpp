// The real game started on data with one fault each: every case ends with its message, then
// either the documented fallback (the game runs on) or exit status 1, never a crash or a hang.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/endtoend/GameInstallation.h"
#include "tests/game/faults/FaultLines.h"
#include "tests/network/UdpPeer.h"

namespace {

using endtoend::GameInstallation;
using namespace std::chrono_literals;

enum class Outcome { RunsOn, ExitsWithOne };

struct StartUpFault {
    const char* label;
    std::function<void(const GameInstallation&)> damage;
    // Lines expected in this order among the console's and the log's lines (exact lines;
    // "<data>" stands for the data directory with its trailing '/').
    std::vector<std::string> lines;
    Outcome outcome;
};

std::string smallView() {
    return "<View>\n  <Width>320</Width>\n  <Height>200</Height>\n</View>\n";
}
std::string withBanner() {
    return smallView() + "<Banner><Visible></Visible></Banner>\n";
}

// A UDP port held for the whole test binary, so that a game configured for it cannot bind it.
const UdpPeer& takenPort() {
    static const UdpPeer holder;
    return holder;
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

const std::vector<StartUpFault>& faults() {
    static const std::vector<StartUpFault> table = {
        {"missing config.def",
         [](const GameInstallation& g) { g.removeData("config.def"); },
         {"[Warning] configuration not found, default values applied", "[Success] world initialized"},
         Outcome::RunsOn},
        {"broken config.def",
         [](const GameInstallation& g) { g.configure("<View>\n  <Width>320</Width\n  <Height>200\n"); },
         {"[ERROR] end name is wrong: Width", "[Success] world initialized"},
         Outcome::RunsOn},
        {"path.def pointing nowhere",
         [](const GameInstallation& g) {
             writeFile(g.bin() / "path.def", "<Absolute>/nonexistent/vortall/</Absolute>");
         },
         {"[Warning] configuration not found, default values applied",
          "[Warning] unable to open shader definition file", "[ERROR] unable to establish shader program"},
         Outcome::ExitsWithOne},
        {"empty path.def",
         [](const GameInstallation& g) { writeFile(g.bin() / "path.def", ""); },
         {"[Warning] configuration not found, default values applied",
          "[Warning] unable to open shader definition file", "[ERROR] unable to establish shader program"},
         Outcome::ExitsWithOne},
        {"missing shader source",
         [](const GameInstallation& g) { g.removeData("Shaders/wood.frag.glsl"); },
         {"[ERROR] unable to open source file", "[ERROR] Shader program not loadable !",
          "[ERROR] unable to establish shader program"},
         Outcome::ExitsWithOne},
        {"shader that does not compile",
         [](const GameInstallation& g) {
             g.writeData("Shaders/wood.frag.glsl", "#version 330 core\nthis is not glsl;\n");
         },
         {"[ERROR] Failed to compile fragment shader", "[Error] failed to make fragment shader",
          "[ERROR] Shader program not makable !", "[ERROR] unable to establish shader program"},
         Outcome::ExitsWithOne},
        // The game's one texture is the banner font's image.
        {"missing texture",
         [](const GameInstallation& g) {
             g.configure(withBanner());
             g.removeData("Arial.png");
         },
         {"[ERROR] decoder error 78: failed to open file for reading",
          "[ERROR] Font Texture not found: Arial.png", "[ERROR] Texture not included <data>Arial.oft",
          "[ERROR] Texture Arial ill formed !", "[Success] world initialized"},
         Outcome::RunsOn},
        {"broken PNG",
         [](const GameInstallation& g) {
             g.configure(withBanner());
             g.writeData("Arial.png", std::string("\x89PNG\r\n\x1a\nbroken", 14));
         },
         {"[ERROR] decoder error 27: PNG file is smaller than a PNG header",
          "[ERROR] Font Texture not found: Arial.png", "[ERROR] Texture Arial ill formed !",
          "[Success] world initialized"},
         Outcome::RunsOn},
        // A model whose file fails stays in the list without objects: its clones draw nothing.
        {"missing model file",
         [](const GameInstallation& g) { g.removeData("asteroid.obj"); },
         {"[ERROR] file for model not found: <data>asteroid.obj", "[Success] model retrieved",
          "[Success] world initialized"},
         Outcome::RunsOn},
        {"broken model file",
         [](const GameInstallation& g) { g.writeData("asteroid2.obj", "v 1\nf 1 2 3\n"); },
         {"[ERROR] point ill-formed", "[Success] model retrieved", "[Success] world initialized"},
         Outcome::RunsOn},
        {"missing model list",
         [](const GameInstallation& g) { g.removeData("models.txt"); },
         {"[ERROR] model descriptor not found", "[ERROR] unable to init Model manager"},
         Outcome::ExitsWithOne},
        {"model list counting more records than it holds",
         [](const GameInstallation& g) {
             g.writeData("models.txt", "2000000000\nasteroid ModelShape 1 asteroid.obj\n");
         },
         {"[ERROR] loading model: ", "[ERROR] unable to init Model manager"},
         Outcome::ExitsWithOne},
        {"missing font descriptor with the banner on",
         [](const GameInstallation& g) {
             g.configure(withBanner());
             g.removeData("Arial.oft");
         },
         {"[ERROR] font descriptor not found<data>Arial.oft", "[ERROR] Texture Arial ill formed !",
          "[Success] world initialized"},
         Outcome::RunsOn},
        {"broken font descriptor with the banner on",
         [](const GameInstallation& g) {
             g.configure(withBanner());
             g.writeData("Arial.oft", "<FontDefinition><Name>Arial</Name><Ascent>x</Ascent>");
         },
         {"[ERROR] Font ascent not defined !", "[ERROR] font definition is illed-formed <data>Arial.oft",
          "[ERROR] Texture Arial ill formed !", "[Success] world initialized"},
         Outcome::RunsOn},
        // A network role that cannot be taken up leaves a standalone game (a client: a still world).
        {"server without a port",
         [](const GameInstallation& g) { g.configure(smallView() + "<isServer></isServer>\n"); },
         {"[Information] application is server", "[ERROR] Port not defined!", "[Success] world initialized"},
         Outcome::RunsOn},
        {"server port out of range",
         [](const GameInstallation& g) {
             g.configure(smallView() + "<isServer><port>70000</port></isServer>\n");
         },
         {"[Information] application is server", "[ERROR] Port not defined!", "[Success] world initialized"},
         Outcome::RunsOn},
        {"server port already taken",
         [](const GameInstallation& g) {
             g.configure(smallView() + "<isServer><port>" + std::to_string(takenPort().localPort()) +
                         "</port></isServer>\n");
         },
         {"[ERROR] bind() for opening socket entrance", "[ERROR] server is not connecting !",
          "[Success] world initialized"},
         Outcome::RunsOn},
        {"server host that does not resolve",
         [](const GameInstallation& g) {
             g.configure(smallView() +
                         "<server><address>no.such.host.invalid</address><port>4000</port></server>\n");
         },
         {"Unknown hostno.such.host.invalid", "[ERROR] client couldn't connect !",
          "[Success] world initialized"},
         Outcome::RunsOn},
        // A view size no window can have is reported, and the window is not made.
        {"negative view size",
         [](const GameInstallation& g) {
             g.configure("<View>\n  <Width>-5</Width>\n  <Height>-200</Height>\n</View>\n");
         },
         {"[Information] Width for view changed:-5", "[ERROR] View Width must lie within 1..16384",
          "[Information] Height for view changed:-200", "[ERROR] View Height must lie within 1..16384",
          "[ERROR] Unable to initialize Windows"},
         Outcome::ExitsWithOne},
        {"view size beyond any display",
         [](const GameInstallation& g) {
             g.configure("<View>\n  <Width>100000</Width>\n  <Height>200</Height>\n</View>\n");
         },
         {"[Information] Width for view changed:100000", "[ERROR] View Width must lie within 1..16384",
          "[Information] Height for view changed:200", "[ERROR] Unable to initialize Windows"},
         Outcome::ExitsWithOne},
        {"view height written with a huge exponent",
         [](const GameInstallation& g) {
             g.configure("<View>\n  <Width>320</Width>\n  <Height>1e30</Height>\n</View>\n");
         },
         {"[Information] Width for view changed:320", "[Information] Height for view changed:1e+30",
          "[ERROR] View Height must lie within 1..16384", "[ERROR] Unable to initialize Windows"},
         Outcome::ExitsWithOne},
    };
    return table;
}

TEST(StartUpFaults, EachFaultGivesItsMessageThenTheFallbackOrStatusOne) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    // All cases start at once; each is judged on its own.
    std::vector<std::unique_ptr<GameInstallation>> games;
    std::vector<std::unique_ptr<ChildProcess>> processes;
    for (const StartUpFault& fault : faults()) {
        games.push_back(std::make_unique<GameInstallation>("fault"));
        games.back()->configure(smallView());
        fault.damage(*games.back());
        processes.push_back(games.back()->start(display));
    }
    for (std::size_t i = 0; i < faults().size(); ++i) {
        const StartUpFault& fault = faults()[i];
        const GameInstallation& game = *games[i];
        ChildProcess& process = *processes[i];
        SCOPED_TRACE(fault.label);
        if (fault.outcome == Outcome::ExitsWithOne) {
            EXPECT_EQ(process.wait(120s), 1) << game.describe();
        } else {
            const bool started = endtoend::waitUntil(
                [&] { return game.countLogLines("[Success] world initialized") > 0 || !process.isRunning(); },
                120s);
            EXPECT_TRUE(started) << "neither started nor ended\n" << game.describe();
            std::this_thread::sleep_for(500ms);
            EXPECT_TRUE(process.isRunning()) << "ended with status " << process.exitStatus() << "\n"
                                             << game.describe();
            process.kill(SIGKILL);
            process.wait(10s);
        }
        const std::string missing =
            faults::firstMissingLine(faults::consoleAndLogLines(game), fault.lines, game);
        EXPECT_EQ(missing, "") << game.describe();
    }
}

} // namespace
