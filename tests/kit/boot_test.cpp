/*
 * Runs the kit from start-up through the frame loop to shut-down on a headless video back end and
 * checks what is left behind. RunKit gives KitMain the back end and two hooks: Options registers
 * the key handler, and MainLoop pumps until the pump returns zero. The hooks take no arguments, so
 * they report through PumpsSeen and KeysSeen, which outlive a test; a test that reads one resets
 * it before its run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>

#include "kit/entry.h"
#include "kit/kit.h"
#include "support/headless_game.h"

namespace {

int PumpsSeen = 0;
std::vector<uint32_t> KeysSeen;

void Options()
{
    SetApplicationName("kit test");
    AddMessageHandler(KIT_MESSAGE_KEYDOWN, [](uint32_t key, uint32_t) {
        KeysSeen.push_back(key);
        // Key 27 is recorded before the exit is requested, so it still shows up as the last entry
        // of KeysSeen.
        if (key == 27) RequestExit();
    });
}

// The pump that returns zero ends the loop uncounted, so PumpsSeen holds only the pumps that let
// the game go on.
void MainLoop()
{
    while (FramePump()) PumpsSeen += 1;
}

int RunKit(TempFolder& folder, std::shared_ptr<HeadlessRecord> record, HeadlessVideo::Script script, int limit)
{
    // The video moves into KitMain, so the test keeps its own share of the record to read after
    // the run.
    auto video = std::make_unique<HeadlessVideo>(record, folder.Path());
    video->SetScript(std::move(script));
    video->SetFrameLimit(limit);
    KitBackends backends;
    backends.video = std::move(video);
    KitGameHooks hooks;
    hooks.setBootOptions = Options;
    hooks.gameMain = MainLoop;
    return KitMain(folder.Path(), std::move(backends), hooks);
}

TEST(Boot, PumpStopsAtTheFrameLimitOrTheCloseBox)
{
    TempFolder folder;
    auto record = std::make_shared<HeadlessRecord>();
    PumpsSeen = 0;
    EXPECT_EQ(RunKit(folder, record, nullptr, 5), 0);
    EXPECT_EQ(PumpsSeen, 5);
    EXPECT_EQ(record->options.applicationName, "kit test");

    PumpsSeen = 0;
    // The limit of 100 is a backstop: a missed close gives a wrong count instead of a run without
    // end.
    RunKit(
        folder, std::make_shared<HeadlessRecord>(),
        [](int frame, HeadlessFrameInput& input) { input.closeWindow = frame == 3; }, 100);
    EXPECT_EQ(PumpsSeen, 3);
}

TEST(Boot, KeyDownHandlerRunsInsideThePumpAndExitStopsAtOnce)
{
    TempFolder folder;
    auto record = std::make_shared<HeadlessRecord>();
    PumpsSeen = 0;
    KeysSeen.clear();
    RunKit(
        folder, record,
        [](int frame, HeadlessFrameInput& input) {
            if (frame == 2) input.keyDowns = {32, 32};  // auto-repeat: both delivered
            if (frame == 4) input.keyDowns = {27, 32};  // nothing after the exit request
        },
        100);
    EXPECT_EQ(PumpsSeen, 4);
    EXPECT_EQ(KeysSeen, (std::vector<uint32_t>{32, 32, 27}));
}

TEST(Boot, SecondInstanceIsRefused)
{
    TempFolder folder;
    // Another process of the same name holds the lock.
    std::string lock = folder.Path() + "/kit test.lock";
    // The lock file carries the application name that Options sets. Creating it before the fork
    // lets the probes below open it without O_CREAT.
    int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    pid_t child = fork();
    if (child == 0) {
        // An flock belongs to the open file description, which fork shares, so it outlasts the
        // parent's close and ends when the child dies.
        flock(fd, LOCK_EX);
        sleep(30);
        // _exit skips the exit handlers and stream buffers copied from the test process.
        _exit(0);
    }
    close(fd);
    // Wait until the child holds it.
    for (int i = 0; i < 500; ++i) {
        int probe = open(lock.c_str(), O_RDWR);
        // Each probe opens a description of its own, so it conflicts with the child's lock. If it
        // gets the lock it gives it back at once, as the child may be waiting for it. The loop
        // waits about 5 seconds at most (500 times 10 ms).
        bool held = flock(probe, LOCK_EX | LOCK_NB) != 0;
        if (!held) flock(probe, LOCK_UN);
        close(probe);
        if (held) break;
        usleep(10000);
    }
    auto record = std::make_shared<HeadlessRecord>();
    PumpsSeen = 0;
    EXPECT_EQ(RunKit(folder, record, nullptr, 5), 1);
    // Killed before the ASSERT below, which would leave the test early with the child still
    // asleep.
    kill(child, SIGKILL);
    EXPECT_EQ(PumpsSeen, 0);
    ASSERT_EQ(record->messageBoxes.size(), 1u);
    EXPECT_EQ(record->messageBoxes[0].first, "2重起動は出来ません");
    EXPECT_EQ(record->messageBoxes[0].second, "Error");
    EXPECT_EQ(record->messageBoxKinds, std::vector<KitMessageBoxKind>{KIT_MESSAGE_BOX_ERROR});
}

TEST(Boot, ObjectsLeftAtShutDownAreReleased)
{
    TempFolder folder;
    auto record = std::make_shared<HeadlessRecord>();
    // Static, so that the captureless hook can set it and the handle can be tested after KitMain
    // returns.
    static KitTexture leftOver;
    auto video = std::make_unique<HeadlessVideo>(record, folder.Path());
    video->SetFrameLimit(1);
    KitBackends backends;
    backends.video = std::move(video);
    KitGameHooks hooks;
    hooks.gameMain = [] { leftOver = CreateTextureBlank(8, 8, 1); };
    KitMain(folder.Path(), std::move(backends), hooks);
    EXPECT_FALSE(IsTextureLoaded(leftOver));
}

}  // namespace
