// Process entry, boot options and the frame pump.
#include "kit/boot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "kit/audio_backend.h"
#include "kit/context.h"
#include "kit/entry.h"
#include "kit/log.h"

// Keeps the process's single context and drives its life from start to shut-down. KitMain and
// KitAttach both fill it through StartContext, which resets everything first, so options and
// handlers count only when set afterwards. The setters merely store values that the video back end
// receives when it is opened. After that the game loop calls FramePump once per frame until it
// returns 0, and shut-down releases the objects, then the audio, then the window.
KitContext& Kit()
{
    static KitContext context;
    return context;
}

namespace {

// The single-instance guard: an exclusive lock on a file named after the
// application name, held until shut-down. The lock dies with the process.
int AcquireInstanceLock(const std::string& folder, const std::string& name)
{
    std::string safe;
    // A separator would turn the name into a path: "a/b" becomes "a_b.lock" in the folder itself.
    for (char c : name) safe += (c == '/' || c == '\\') ? '_' : c;
    std::string path = folder + "/" + safe + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // No lock file possible: run unguarded rather than refuse to start.
        KitLog("instance lock %s: %s", path.c_str(), strerror(errno));
        // Any non-negative value lets KitMain go on; it tests for INT_MAX before closing, because
        // this is no real descriptor.
        return INT_MAX;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the other instance to end.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    // The descriptor must stay open, since closing it gives up the lock.
    return fd;
}

// A fresh kit state in the program's folder, which becomes the current
// directory, with the back ends taken over.
void StartContext(const std::string& programFolder, KitBackends backends)
{
    KitContext& kit = Kit();
    kit = KitContext{};
    char resolved[PATH_MAX];
    // An absolute path stays right after the chdir below; if realpath fails, the folder is kept as
    // given.
    kit.programFolder = realpath(programFolder.c_str(), resolved) ? resolved : programFolder;
    if (chdir(kit.programFolder.c_str()) != 0) KitLog("cannot enter %s", kit.programFolder.c_str());
    kit.video = std::move(backends.video);
    KitAudioAttach(std::move(backends.audio));
}

}  // namespace

KitBackends::KitBackends() = default;
KitBackends::KitBackends(KitBackends&&) noexcept = default;
KitBackends& KitBackends::operator=(KitBackends&&) noexcept = default;
KitBackends::~KitBackends() = default;

int KitMain(const std::string& programFolder, KitBackends backends, const KitGameHooks& hooks)
{
    KitContext& kit = Kit();
    StartContext(programFolder, std::move(backends));
    // Set after StartContext, whose reset would clear it.
    kit.imageLoader = hooks.loadImage;

    if (hooks.setBootOptions) hooks.setBootOptions();

    // Comes after setBootOptions because the application name picks the lock file, and before Open
    // so that a second instance never opens its window.
    int lock = AcquireInstanceLock(kit.video->LockFolder(), kit.options.applicationName);
    if (lock < 0) {
        ShowMessageBox("2重起動は出来ません", "Error", KIT_MESSAGE_BOX_ERROR);
        KitAudioDetach();
        kit.video.reset();
        return 1;
    }

    int result = 0;
    if (!kit.video->Open(kit.options)) {
        KitLog("cannot open the window");
        result = 1;
    } else {
        kit.running = true;
        if (hooks.gameMain) hooks.gameMain();
        // Textures, surfaces and fonts own device objects of the back end, so they go while it is
        // still open.
        KitReleaseAllObjects();
        KitAudioDetach();  // before the window and its SDL go
        kit.video->Close();
        kit.running = false;
    }
    KitAudioDetach();  // the window never opened
    kit.video.reset();
    if (lock != INT_MAX) close(lock);
    return result;
}

void KitAttach(const std::string& programFolder, KitBackends backends)
{
    KitContext& kit = Kit();
    // Shuts down a kit that is still running in the proper order, before StartContext overwrites
    // its state.
    KitDetach();
    StartContext(programFolder, std::move(backends));
    if (kit.video) kit.video->Open(kit.options);
    kit.running = true;
}

void KitDetach()
{
    KitContext& kit = Kit();
    if (!kit.running) return;
    KitReleaseAllObjects();
    KitAudioDetach();
    if (kit.video) kit.video->Close();
    kit.video.reset();
    kit.running = false;
}

void KitReleaseAllObjects()
{
    KitContext& kit = Kit();
    kit.models.Clear();
    kit.cameras.Clear();
    kit.fonts.Clear();
    kit.textures.Clear();
    kit.surfaces.Clear();
}

void SetApplicationName(const char* name)
{
    Kit().options.applicationName = name ? name : "";
}
void SetScreenSize(int width, int height)
{
    Kit().options.screenWidth = width;
    Kit().options.screenHeight = height;
}
void SetFrameRate(int framesPerSecond)
{
    Kit().options.frameRate = framesPerSecond;
}
void SetWindowMode(int windowed)
{
    Kit().options.windowed = windowed != 0;
}
void SetShowCursor(int show)
{
    Kit().options.showCursor = show != 0;
}
void SetTitleInfoDisplay(int show)
{
    Kit().options.titleInfo = show != 0;
}
void SetInitFlags(uint32_t flags)
{
    Kit().options.initFlags = flags;
}
void SetBootLogDisplay(int show)
{
    Kit().options.bootLog = show != 0;
}

void AddMessageHandler(uint32_t message, KitMessageHandler handler)
{
    // Handlers run in the order they were added, and one added twice runs twice.
    Kit().handlers.push_back({message, handler});
}

int FramePump()
{
    KitContext& kit = Kit();
    if (!kit.video || kit.exitRequested || kit.windowClosed) return 0;
    if (!kit.firstPump) kit.video->PaceFrame();
    kit.firstPump = false;

    kit.pendingKeyDowns.clear();
    if (!kit.video->PumpEvents(kit.pendingKeyDowns)) {
        kit.windowClosed = true;
        return 0;
    }
    kit.video->ReadKeys(kit.keys);
    for (uint32_t key : kit.pendingKeyDowns) {
        for (const KitMessageHandlerEntry& entry : kit.handlers) {
            if (entry.message == KIT_MESSAGE_KEYDOWN && entry.handler) entry.handler(key, 0);
        }
        // An exit requested by a handler still lets the other handlers see this key, but drops the
        // later keys and leaves the frame uncounted.
        if (kit.exitRequested) return 0;
    }
    // The count starts at -1, so the first frame is number 0.
    kit.frameNumber += 1;
    return 1;
}

void RequestExit()
{
    Kit().exitRequested = true;
}

const char* GetApplicationDirectory()
{
    // The pointer belongs to the context's string and must not be kept across a new KitMain or
    // KitAttach.
    return Kit().programFolder.c_str();
}

void ToggleScreenMode()
{
    if (Kit().video) Kit().video->ToggleScreenMode();
}

void SetPrefer32BitDisplay()
{
    Kit().options.prefer32BitDisplay = true;
}
void SetPrefer32BitTextures()
{
    Kit().options.prefer32BitTextures = true;
}

int GetFps()
{
    return Kit().video ? Kit().video->GetFps() : 0;
}

int KitFrameNumber()
{
    return Kit().frameNumber < 0 ? 0 : Kit().frameNumber;
}
