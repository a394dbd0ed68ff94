// The ending cinematic driven alone: the stage-7 background in its ending
// states, with the stage-7 script's part played by the test.
#include "scripts/ending.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ending_start.h"
#include "rivals/actor_pool.h"
#include "scenery_frames.h"
#include "scripts/conversations.h"
#include "shell/fade.h"
#include "stage/effects.h"
#include "stage/particles.h"
#include "stage/screen_effects.h"
#include "stage/stage_scene.h"
#include "support/ending_fixture.h"
#include "support/random_call_log.h"
#include "support/scenery_hash.h"
#include "support/stage_start.h"

namespace {

// Headless kit with the ending's picture files and loader in place. Each test builds one before it
// starts the stage or the ending, since creating the scenery reads its pictures through the
// installed loader. Its lifetime is one run, so tests that loop over cases make a new one for each
// pass.
class EndingKit : public HeadlessKit {
public:
    EndingKit()
    {
        // The order matters: the picture files are written first, then the loader that reads them
        // is installed, and then the fade texture is loaded.
        WriteEndingFixture(Folder());
        SetImageLoader(LoadKitImage);
        LoadFadeTexture();
    }
};

// The script's ends of states 10 and 12, once their conversation is over.
void EndConversation17()
{
    SpawnEffect(423, 320, 100, 0, 0);
    Stage7Scenery.state = ENDING_PAUSE;
    StagePhase = STAGE_PHASE_ENDING;
    SpawnEffect(424, 320, 240, 0, -100);
    // State 11 counts its 120 steps up from here, so a leftover count would cut the pause short.
    Stage7Scenery.counter = 0;
}

// Hands over to state 13, whose 400 steps are also counted from 0. A test can call it directly
// after state 11 has ended, without playing the talk.
void EndConversation18()
{
    Stage7Scenery.state = ENDING_PICTURE;
    StagePhase = STAGE_PHASE_ENDING;
    Stage7Scenery.counter = 0;
    SpawnEffect(601, 320, 420, 0, -10);
    SpawnEffect(602, 320, 420, 0, -210);
}

// Kinds come in slot order and repeats are kept, so a test can count one kind or compare the whole
// list to check which slot each effect took.
std::vector<int32_t> ActiveEffectKinds()
{
    std::vector<int32_t> kinds;
    for (const EffectSlot& e : Effects) {
        if (e.active) kinds.push_back(e.kind);
    }
    return kinds;
}

// One whole ending, frame by frame: the state each frame started in, the
// phase it left, and the background's hash.
struct EndingFrame {
    // Read before the frame is drawn. The phase, counter and hash are read after it, once the
    // test's script part has also run, so a record can pair an old state with the values its
    // successor starts from.
    int32_t state;
    int32_t phase;
    int32_t counter;
    uint64_t hash;
    // True just for the frame in which cut-in 1 goes from inactive to active, not while it stays
    // on.
    bool cutIn;
};

constexpr int TALK_FRAMES = 30;  // how long the test's conversations 17 and 18 last

// Plays the script's part between frames: it ends conversation 17 after 30 frames of state 10 and
// conversation 18 after 30 frames that start in state 12. It stops 100 frames after the phase
// becomes 15.
std::vector<EndingFrame> PlayEnding(EndingKit& kit)
{
    // The run is about 12,300 frames long and looks at hashes, not draws, so nothing needs
    // recording.
    kit.Video().SetRecording(false);
    StartEnding();
    std::vector<EndingFrame> frames;
    int talk = 0;
    // Holds -1 until the final fade's phase is seen, then counts from 100 down to 0, which ends
    // the loop.
    int afterFade = -1;
    // The frame limit stops a run whose state gets stuck; a full ending stays well below it.
    while (frames.size() < 20000 && afterFade != 0) {
        const int32_t state = Stage7Scenery.state;
        const bool cutInBefore = CutIns[1].active;
        DrawSceneryFrame();
        // The count goes back to 0 here because the second conversation uses the same variable.
        if (state == ENDING_NIGHT && ++talk == TALK_FRAMES) {
            EndConversation17();
            talk = 0;
        }
        // The frame that enters state 12 started in state 11, so it isn't counted here although
        // state 12's step runs in it. That is why the expected table gives this state TALK_FRAMES
        // + 1 steps.
        if (state == ENDING_TALK && StagePhase == STAGE_PHASE_ENDING_TALK_2 && ++talk == TALK_FRAMES) {
            EndConversation18();
        }
        // Recorded after the script's part, so the last frame of state 10 already carries phase 14
        // and counter 0.
        frames.push_back(
            {state, StagePhase, Stage7Scenery.counter, HashStageScenery(), !cutInBefore && CutIns[1].active != 0});
        if (StagePhase == STAGE_PHASE_FINAL_FADE && afterFade < 0) {
            afterFade = 100;
            // A second StartFade would put the alpha back to 0.
            FadeState.alpha = 0.5f;
        } else if (afterFade > 0) {
            afterFade -= 1;
        }
    }
    return frames;
}

// How many frames each state's step runs: the frames that start in it, and
// the frame that enters it when an earlier step of that frame does.
std::map<int32_t, int> StepsByState(const std::vector<EndingFrame>& frames)
{
    std::map<int32_t, int> steps;
    for (const EndingFrame& f : frames) steps[f.state] += 1;
    // States 11 and 13 are missing from this list because the script sets them after the frame's
    // steps are over; their first step comes in the next frame. State 10 is where the run starts.
    for (int32_t entered :
         {ENDING_TALK, ENDING_CLOUDS, ENDING_SWORD, ENDING_DAYBREAK, ENDING_STAFF_ROLL, ENDING_WHITE}) {
        steps[entered] += 1;
    }
    return steps;
}

// The f32 sums that end states 20, 21 and 22, as the steps make them.
int SwordSteps()
{
    // The camera's height needs 300 steps to reach 350 and its distance 350 steps to reach 400.
    // The sword's first move of 5 falls in that same 350th step, so the 78 moves to 390 add 77
    // steps, 427 in all.
    float eyeY = 50;
    float eyeZ = 50;
    float ufo = 0;
    int n = 0;
    while (ufo < 390) {
        n += 1;
        if (eyeY < 350) eyeY += 1;
        if (eyeZ < 400) eyeZ += 1;
        if (eyeZ >= 400 && ufo < 390) ufo += 5;
    }
    return n;
}

// Counts the steps by repeating the sums. The step is a double and the height a float, so each
// result is rounded again and a plain division could be off for a step such as 0.02.
int FallSteps(float eyeY, double step, float end)
{
    int n = 0;
    for (;;) {
        n += 1;
        // The test for the end comes before the subtraction, so the step that lands on the end
        // value isn't the last. From 350 to 200 by 0.5 takes 300 steps down, and the 301st ends
        // the state.
        const bool ends = eyeY <= end;
        if (eyeY > end) eyeY -= step;
        if (ends) return n;
    }
}

// Plays the ending twice from a new kit and compares the background's hash frame by frame, so
// anything that carries over from one run to the next shows up. The timing checks then use the
// first run's records.
TEST(Ending, PlaysThroughWithItsTimingAndTwoRunsHashAlike)
{
    std::vector<EndingFrame> runs[2];
    for (std::vector<EndingFrame>& run : runs) {
        EndingKit kit;
        run = PlayEnding(kit);
    }
    const std::vector<EndingFrame>& frames = runs[0];
    // Must stop the test on a mismatch, since the loop below indexes both runs with the same
    // number.
    ASSERT_EQ(frames.size(), runs[1].size());
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].hash, runs[1][i].hash) << "frame " << i;
    }

    const std::map<int32_t, int> steps = StepsByState(frames);
    const int sword = SwordSteps();
    EXPECT_EQ(sword, 350 + 77);  // the camera back at 400, then the sword 390 forward
    const std::map<int32_t, int> expected = {
        {ENDING_NIGHT, TALK_FRAMES},
        {ENDING_PAUSE, 120},
        {ENDING_TALK, TALK_FRAMES + 1},
        {ENDING_PICTURE, 400},
        {ENDING_CLOUDS, 1000},
        {ENDING_SWORD, sword},
        {ENDING_DAYBREAK, FallSteps(350, 0.5, 200)},
        {ENDING_STAFF_ROLL, FallSteps(300, 0.02, 150)},
        // Up to the phase-15 frame and the 100 this test plays after it.
        {ENDING_WHITE, 2400 + 100},
    };
    // Comparing whole maps also fails when a state turns up that isn't in the table.
    EXPECT_EQ(steps, expected);
    // A check on FallSteps itself with a count worked out by hand, since 0.5 steps are exact in a
    // float.
    EXPECT_EQ(expected.at(ENDING_DAYBREAK), 301);

    // The cut-in starts on state 19's step with counter 850.
    int cutIns = 0;
    for (const EndingFrame& f : frames) {
        if (!f.cutIn) continue;
        cutIns += 1;
        EXPECT_EQ(f.state, ENDING_CLOUDS);
        // The counter is recorded after the frame, when the step that saw 850 has already raised
        // it by one.
        EXPECT_EQ(f.counter, 851);
    }
    EXPECT_EQ(cutIns, 1);

    // The phases after each frame that changed it: 14 by the script, 10 by
    // state 11's end, 14 by the script (state 13's end writes 14 again), 15
    // once, when state 30's counter becomes 2400, with the fade.
    std::vector<std::pair<int32_t, int32_t>> phaseChanges;  // phase, counter
    // Starts at the phase StartEnding leaves, so that one isn't listed as a change.
    int32_t phase = STAGE_PHASE_ENDING_TALK_3;
    for (const EndingFrame& f : frames) {
        if (f.phase != phase) phaseChanges.push_back({f.phase, f.counter});
        phase = f.phase;
    }
    const std::vector<std::pair<int32_t, int32_t>> phases = {
        {STAGE_PHASE_ENDING, 0},
        {STAGE_PHASE_ENDING_TALK_2, 0},
        {STAGE_PHASE_ENDING, 0},
        {STAGE_PHASE_FINAL_FADE, 2400},
    };
    EXPECT_EQ(phaseChanges, phases);
    EXPECT_EQ(FadeState.mode, FADE_COVER);
    EXPECT_EQ(FadeState.alpha, 0.5f);  // never restarted
    // The counter goes on rising after the fade has begun: 2400 at the fade, then one for each of
    // the 100 frames played after it.
    EXPECT_EQ(Stage7Scenery.counter, 2400 + 100);
}

TEST(Ending, StepsOnlyInFramesThatRanAnUpdate)
{
    EndingKit kit;
    StartEnding();
    Stage7SceneryData& s = Stage7Scenery;
    struct Case {
        int32_t state;
        float eyeY;
    };
    // The heights lie above where their states end, 200 for state 21 and 150 for state 22, so a
    // stray step would visibly lower them.
    for (const Case& c : {Case{ENDING_PAUSE, 0}, Case{ENDING_CLOUDS, 0}, Case{ENDING_DAYBREAK, 300},
                          Case{ENDING_STAFF_ROLL, 180}, Case{ENDING_WHITE, 0}}) {
        s.state = c.state;
        s.eyeY = c.eyeY;
        s.counter = 5;
        const uint64_t hash = HashStageScenery();
        // Catches a step that leaves the fields alone but draws random numbers, as state 21's
        // burst does in each frame it steps.
        const uint32_t random = RandomState();
        DrawSceneryFrame(false);
        EXPECT_EQ(s.counter, 5) << c.state;
        EXPECT_EQ(s.eyeY, c.eyeY) << c.state;
        EXPECT_EQ(RandomState(), random) << c.state;
        // ringAngle: the common update did not run either.
        EXPECT_EQ(HashStageScenery(), hash) << c.state;
    }
}

// Starts the stage without StartEnding, so the night scene's camera and models can be noted before
// CreateEndingScenery replaces them.
TEST(EndingCreate, CameraModelsPicturesAndTheSwordScroll)
{
    EndingKit kit;
    EnterStage(6, MODE_PRACTICE, DIFFICULTY_NORMAL);
    StageInit();
    Stage7SceneryData& s = Stage7Scenery;
    // The ids are copied because the handles are overwritten; looking up an old id afterwards
    // tells whether its object was released.
    const uint32_t stageCamera = GameState.camera.id;
    const uint32_t nightSky = s.skySphere.id;
    const uint32_t nightClouds = s.cloudPlane.id;
    // Any value other than 0 will do, so that the reset can be seen.
    SwordScroll = 0.75f;  // an earlier ending's
    CreateEndingScenery();
    EXPECT_EQ(SwordScroll, 0.0f);
    EXPECT_EQ(Kit().cameras.Find(stageCamera), nullptr);
    EXPECT_NE(GameState.camera.id, stageCamera);
    EXPECT_EQ(CameraFarDistance(), 2000.0f);
    EXPECT_EQ(GameState.GameStateTextures.clearColor, 0xFF001432u);
    EXPECT_EQ(Kit().models.Find(nightSky), nullptr);
    EXPECT_EQ(Kit().models.Find(nightClouds), nullptr);
    // In their order: the two saucers, the sky, the clouds, the sword.
    const uint32_t order[] = {s.ufoModel2.id, s.ufoModel3.id, s.skySphere.id, s.cloudPlane.id, s.swordPlane.id};
    // Relies on the kit giving later objects higher ids: rising ids along the list mean the models
    // were made in that order.
    for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
    struct Look {
        KitModel model;
        const char* texture;
        uint32_t light;
        uint32_t fog;
        float r;
    };
    for (const Look& look : {Look{s.skySphere, "gf\\3dbg.dat|st05_sky", KIT_LIGHT_WHITE, KIT_FOG_NONE, 1},
                             Look{s.cloudPlane, "gf\\3dbg.dat|st05_clowd", KIT_LIGHT_WHITE, KIT_FOG_LINEAR, 1},
                             Look{s.swordPlane, "gf\\3dbg.dat|st07_sword", KIT_LIGHT_WHITE, KIT_FOG_NONE, 1},
                             Look{s.ufoModel2, "", KIT_LIGHT_VERTEX, KIT_FOG_NONE, 0.5f},
                             Look{s.ufoModel3, "", KIT_LIGHT_VERTEX, KIT_FOG_NONE, 0.5f}}) {
        const ModelObject* model = Kit().models.Find(look.model.id);
        ASSERT_NE(model, nullptr) << look.texture;
        ASSERT_FALSE(model->materials.empty());
        ASSERT_FALSE(model->meshes.empty());
        const TextureObject* texture = Kit().textures.Find(model->materials[0].texture.id);
        if (*look.texture) {
            ASSERT_NE(texture, nullptr) << look.texture;
            EXPECT_EQ(texture->name, look.texture);
        }
        EXPECT_EQ(model->meshes[0].lightType, look.light) << look.texture;
        EXPECT_EQ(model->meshes[0].fogType, look.fog) << look.texture;
    }
    const GameStateTexturesData& t = GameState.GameStateTextures;
    // The ending keeps its pictures in the slots the stage uses for the weapon sheets and the
    // cut-ins, so the slot names don't tell what is drawn from them here.
    struct Slot {
        KitTexture texture;
        const char* name;
    };
    for (const Slot& slot :
         {Slot{t.weaponASheet, "gf\\ending.dat|ed_talk1"}, Slot{t.weaponBSheet, "gf\\ending.dat|ed_talk2"},
          Slot{t.heroineCutIn, "gf\\ending.dat|ed_miagete"}, Slot{t.rivalCutIn, "gf\\ending.dat|ed_cut"}}) {
        const TextureObject* texture = Kit().textures.Find(slot.texture.id);
        ASSERT_NE(texture, nullptr) << slot.name;
        EXPECT_EQ(texture->name, slot.name);
        // One reference means the slot alone holds the texture, so releasing the slot frees it.
        EXPECT_EQ(Kit().textures.RefCount(slot.texture.id), 1) << slot.name;
    }
}

// Each picture slot's old texture is gone when its new image is read.
struct PictureLoad {
    std::string entry;
    bool oldReleased;
};
// Kept outside the test because WatchingLoader is a plain function and gets no argument that could
// carry them.
std::vector<PictureLoad> PictureLoads;
std::map<std::string, uint32_t> OldTextureOf;  // entry -> the slot's texture before

// Stands in for the normal loader and notes, at the moment an image is asked for, whether the
// slot's former texture is already gone. Entries not in OldTextureOf are loaded without a note,
// such as the daybreak picture.
const char* WatchingLoader(KitImage& image, const char* archive, const char* entry, KitProgressCallback callback)
{
    auto old = OldTextureOf.find(entry);
    if (old != OldTextureOf.end()) PictureLoads.push_back({entry, Kit().textures.Find(old->second) == nullptr});
    return LoadKitImage(image, archive, entry, callback);
}

TEST(EndingPictures, EachSlotReleasedBeforeItsNewImage)
{
    EndingKit kit;
    kit.Video().SetRecording(false);
    EnterStage(6, MODE_PRACTICE, DIFFICULTY_NORMAL);
    StageInit();
    Stage7SceneryData& s = Stage7Scenery;
    GameStateTexturesData& t = GameState.GameStateTextures;
    // What the stage loaded into the slots (the weapon sheets, the cut-ins).
    for (KitTexture* slot : {&t.weaponASheet, &t.weaponBSheet, &t.heroineCutIn, &t.rivalCutIn}) {
        // Released before the handle is overwritten, or the stage's texture would be lost while
        // still held. The blank one gives each slot a live texture with a known owner.
        ReleaseSceneryTexture(*slot);
        *slot = CreateTextureBlank(8, 8, 1);
    }
    SetImageLoader(WatchingLoader);
    PictureLoads.clear();
    // One moment at which pictures change. Without a setUp the step is the creation itself and its
    // state is not used; otherwise the state is set, setUp brings it to its last step, and one
    // frame is drawn. The slots are listed in the order their images must be read.
    struct Step {
        const char* what;
        int32_t state;
        // A plain function pointer takes only lambdas without captures, so they write to
        // Stage7Scenery and not to the local s.
        void (*setUp)();
        std::vector<std::pair<const char*, KitTexture*>> slots;
    };
    // The rows run in the ending's order and each replaces what an earlier one left. The rival
    // cut-in slot, for example, goes from ed_cut to cutin00 and then to ed_text.
    const Step steps[] = {
        {"create",
         0,
         nullptr,
         {{"ed_talk1", &t.weaponASheet},
          {"ed_talk2", &t.weaponBSheet},
          {"ed_miagete", &t.heroineCutIn},
          {"ed_cut", &t.rivalCutIn}}},
        {"state 13 ends", ENDING_PICTURE, [] { Stage7Scenery.counter = 399; }, {{"cutin00", &t.rivalCutIn}}},
        {"state 20 ends",
         ENDING_SWORD,
         [] {
             Stage7Scenery.eyeY = 350;
             Stage7Scenery.eyeZ = 400;
             // One more move of 5 reaches 390, which ends state 20 in the next frame.
             Stage7Scenery.ufoDistance = 385;
         },
         {{"ed_staff", &t.heroineCutIn}}},
        {"state 22 ends",
         ENDING_STAFF_ROLL,
         [] {
             // Already at the end height, so the first step ends state 22.
             Stage7Scenery.eyeY = 150;
             Stage7Scenery.counter = 10;
         },
         {{"ed_nerika", &t.weaponASheet},
          {"ed_tilia", &t.weaponBSheet},
          {"ed_hutari", &t.heroineCutIn},
          {"ed_text", &t.rivalCutIn}}},
    };
    for (const Step& step : steps) {
        OldTextureOf.clear();
        PictureLoads.clear();
        for (const auto& [entry, slot] : step.slots) {
            // The old texture must be alive at this point, or finding it gone in the loader would
            // prove nothing.
            ASSERT_NE(Kit().textures.Find(slot->id), nullptr) << step.what << " " << entry;
            OldTextureOf[entry] = slot->id;
        }
        if (step.setUp) {
            s.state = step.state;
            step.setUp();
            DrawSceneryFrame();
        } else {
            CreateEndingScenery();
        }
        // Fails on a missing or repeated load, and keeps the index below within the list.
        ASSERT_EQ(PictureLoads.size(), step.slots.size()) << step.what;
        for (size_t i = 0; i < step.slots.size(); ++i) {
            EXPECT_EQ(PictureLoads[i].entry, step.slots[i].first) << step.what;
            EXPECT_TRUE(PictureLoads[i].oldReleased) << step.what << " " << PictureLoads[i].entry;
            EXPECT_EQ(Kit().textures.RefCount(step.slots[i].second->id), 1) << step.what;
        }
    }
    // state 20's end also puts the daybreak on the sky, keeping no reference.
    EXPECT_EQ(ModelTextureRefs(s.skySphere), 1);
    const ModelObject* sky = Kit().models.Find(s.skySphere.id);
    EXPECT_EQ(Kit().textures.Find(sky->materials[0].texture.id)->name, "gf\\3dbg.dat|st07_daybreak");
    SetImageLoader(LoadKitImage);
}

// The rain: per burst y, then x, then the particle's own seven draws,
// which a full pool skips.
TEST(EndingRain, TwoHundredAndOneBurstsWhenTheSwordStrikes)
{
    for (bool poolFull : {false, true}) {
        EndingKit kit;
        kit.Video().SetRecording(false);
        StartEnding();
        Stage7SceneryData& s = Stage7Scenery;
        s.state = ENDING_SWORD;
        s.eyeY = 350;
        s.eyeZ = 400;
        s.ufoDistance = 385;
        // With no free slot, a burst still draws its position but makes no particle.
        if (poolFull) {
            for (ParticleSlot& p : Particles) p.active = 1;
        }
        // Made after StartEnding, so the log holds just the calls of the frame in which the sword
        // strikes.
        RandomCallLog log;
        DrawSceneryFrame();
        ASSERT_EQ(s.state, ENDING_DAYBREAK);
        // Two draws place a burst and seven belong to its particle. The frame therefore makes 201
        // * 9 = 1809 calls, or 402 with a full pool. Of the 201 bursts, one comes from state 21's
        // first step, which runs in the same frame.
        const size_t perBurst = poolFull ? 2 : 9;
        const std::vector<RandomCallEntry>& calls = log.Entries();
        ASSERT_EQ(calls.size(), 201 * perBurst) << poolFull;
        for (size_t burst = 0; burst < 201; ++burst) {
            const RandomCallEntry& y = calls[burst * perBurst];
            const RandomCallEntry& x = calls[burst * perBurst + 1];
            ASSERT_EQ(y.routine, "SpawnEndingBurst");
            ASSERT_EQ(x.routine, "SpawnEndingBurst");
            ASSERT_EQ(y.function, RANDOM_CALL_FLOAT);
            EXPECT_EQ(y.min, -300);
            EXPECT_EQ(y.max, 0);
            EXPECT_EQ(x.min, 10);
            EXPECT_EQ(x.max, 630);
            for (size_t k = 2; k < perBurst; ++k) EXPECT_NE(calls[burst * perBurst + k].routine, "SpawnEndingBurst");
        }
        if (!poolFull) {
            int live = 0;
            for (const ParticleSlot& p : Particles) live += p.active != 0;
            EXPECT_EQ(live, 201);
        }
        // State 21 then makes one a frame.
        log.Clear();
        DrawSceneryFrame();
        // The y and x draws of a single burst.
        EXPECT_EQ(log.CountOf("SpawnEndingBurst"), 2u);
    }
}

TEST(EndingEffects, PictureSequenceAfterTheClearInTheFrameOf503)
{
    EndingKit kit;
    kit.Video().SetRecording(false);
    StartEnding();
    Stage7SceneryData& s = Stage7Scenery;
    s.state = ENDING_PAUSE;
    s.counter = 0;
    StagePhase = STAGE_PHASE_ENDING;
    // The 120th frame ends the pause, and the checks below read what that frame left.
    for (int i = 0; i < 120; ++i) DrawSceneryFrame();
    EXPECT_EQ(s.state, ENDING_TALK);
    EXPECT_EQ(StagePhase, STAGE_PHASE_ENDING_TALK_2);
    EXPECT_EQ(Conversation.state, CONVERSATION_SHOWING);
    EXPECT_EQ(s.eyeY, 400.0f);
    // State 12's step ran in the same frame.
    EXPECT_FLOAT_EQ(s.orbitAngle, 0.0005f);
    // One step's drift, as the state was entered in this frame.
    EXPECT_FLOAT_EQ(s.ufoDistance, 0.2f);

    EndConversation18();
    // Made active so that the end of state 13 has something to switch off.
    Actors[1].active = 1;
    Actors[2].active = 1;
    // Stops one frame short of the state's 400, to look at the effects just before they are
    // cleared.
    for (int i = 0; i < 399; ++i) DrawSceneryFrame();
    ASSERT_EQ(s.state, ENDING_PICTURE);
    const std::vector<int32_t> kinds = ActiveEffectKinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 40), 14);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 601), 1);
    EXPECT_FLOAT_EQ(s.eyeZ, 400 - 0.5f * 399);
    DrawSceneryFrame();
    EXPECT_EQ(s.state, ENDING_CLOUDS);
    EXPECT_EQ(StagePhase, STAGE_PHASE_ENDING);
    // The exact list shows the order: the old effects are cleared first and the new ones then fill
    // the slots from 0. Clearing after the spawns would have removed these as well.
    EXPECT_EQ(ActiveEffectKinds(), (std::vector<int32_t>{503, 603, 604, 605, 606, 607}));
    const int32_t ages[] = {0, -10, -210, -410, -610, -900};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Effects[i].age, ages[i]) << i;
    EXPECT_EQ(Effects[0].x, 520);
    EXPECT_EQ(Effects[0].y, -50);
    EXPECT_EQ(Actors[1].active, 0);
    EXPECT_EQ(Actors[2].active, 0);
    // The ending frame's turn, clouds and drift from the new values, then
    // state 19's first step.
    EXPECT_FLOAT_EQ(s.orbitAngle, 0.05f);
    EXPECT_FLOAT_EQ(s.cloudOffset, 0.5f);
    EXPECT_FLOAT_EQ(s.ufoDistance, 0.2f);
    EXPECT_EQ(s.eyeY, 5.0f);
    // State 19 has taken its first step within the frame that entered it.
    EXPECT_EQ(s.counter, 1);
    EXPECT_EQ(s.swordY, -500.0f);
}

// Once the player has skipped (phase 15), the ending writes no phase and
// starts neither conversation 18 nor a fade.
TEST(EndingSkip, PhaseFifteenIsNeverTakenBack)
{
    struct Case {
        int32_t state;
        int32_t counter;
        int32_t phase;
        int32_t stateAfter;
        int32_t phaseAfter;
        bool conversation;
        bool fade;
    };
    // The rows come in pairs, one with phase 14 and one with phase 15, each a single step before
    // its state's limit: 119 of 120, 399 of 400 and 2399 of 2400. The state still moves on under
    // phase 15.
    const Case cases[] = {
        {ENDING_PAUSE, 119, STAGE_PHASE_ENDING, ENDING_TALK, STAGE_PHASE_ENDING_TALK_2, true, false},
        {ENDING_PAUSE, 119, STAGE_PHASE_FINAL_FADE, ENDING_TALK, STAGE_PHASE_FINAL_FADE, false, false},
        {ENDING_PICTURE, 399, STAGE_PHASE_ENDING, ENDING_CLOUDS, STAGE_PHASE_ENDING, false, false},
        {ENDING_PICTURE, 399, STAGE_PHASE_FINAL_FADE, ENDING_CLOUDS, STAGE_PHASE_FINAL_FADE, false, false},
        {ENDING_WHITE, 2399, STAGE_PHASE_ENDING, ENDING_WHITE, STAGE_PHASE_FINAL_FADE, false, true},
        {ENDING_WHITE, 2399, STAGE_PHASE_FINAL_FADE, ENDING_WHITE, STAGE_PHASE_FINAL_FADE, false, false},
    };
    for (const Case& c : cases) {
        EndingKit kit;
        kit.Video().SetRecording(false);
        StartEnding();
        // StartEnding leaves conversation 17 started, which would look like a new conversation in
        // the check below.
        Conversation.state = CONVERSATION_IDLE;
        Stage7SceneryData& s = Stage7Scenery;
        s.state = c.state;
        s.counter = c.counter;
        StagePhase = c.phase;
        // The skip's own fade, part-way.
        FadeState.mode = FADE_COVER;
        FadeState.alpha = 0.4f;
        DrawSceneryFrame();
        EXPECT_EQ(s.state, c.stateAfter) << c.state << " " << c.phase;
        EXPECT_EQ(StagePhase, c.phaseAfter) << c.state << " " << c.phase;
        EXPECT_EQ(Conversation.state == CONVERSATION_SHOWING, c.conversation) << c.state << " " << c.phase;
        // Starting a fade puts the alpha to 0, so a value still at 0.4 means none was started.
        EXPECT_EQ(FadeState.alpha == 0, c.fade) << c.state << " " << c.phase;
    }
}

// Recording stays on here, since the checks read back the models and pictures drawn in one frame.
TEST(EndingDraw, NightScenePicturesAndOneTurnForAll)
{
    EndingKit kit;
    StartEnding();
    Stage7SceneryData& s = Stage7Scenery;
    s.orbitAngle = 1.0f;
    s.cloudOffset = 30;
    DrawSceneryFrame();
    const int frame = KitFrameNumber();
    const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), frame);
    ASSERT_EQ(renders.size(), 4u);
    EXPECT_EQ(renders[0].camera.eye, (KitVector3{0, 0, 400}));
    EXPECT_EQ(renders[0].meshes[0].textureName, "gf\\3dbg.dat|st05_sky");
    EXPECT_EQ(RenderPosition(renders[1]), (KitVector3{30, -10, 0}));
    EXPECT_EQ(renders[2].name, "gf\\ufo2.x");
    EXPECT_EQ(renders[3].name, "gf\\ufo3.x");
    // Sky, clouds and both saucers are turned alike (the saucers also
    // scaled by 5).
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            const float sky = renders[0].world.m[row][col];
            EXPECT_NEAR(renders[1].world.m[row][col], sky, 1e-6) << row << col;
            EXPECT_NEAR(renders[2].world.m[row][col], 5 * sky, 1e-5) << row << col;
        }
    }
    // The tolerance is wide enough for one orbitStep: turning by 0.0005 changes cos(1.0) by about
    // 0.0004.
    EXPECT_NEAR(renders[0].world.m[0][0], std::cos(1.0), 1e-3);
    const std::vector<KitDrawRecord> picture = DrawsOfFrame(kit.Record(), frame, "gf\\ending.dat|ed_miagete");
    ASSERT_EQ(picture.size(), 1u);
    // A 512 by 512 square centred on the 640 by 480 screen, so 16 rows are cut off at the top and
    // at the bottom.
    EXPECT_EQ(picture[0].dst, (KitRect{64, -16, 576, 496}));
    EXPECT_EQ(picture[0].src, (KitRect{0, 0, 511, 511}));
    EXPECT_EQ(picture[0].color, 0xFF7878A0u);
    EXPECT_EQ(picture[0].states.fog, false);
    EXPECT_EQ(picture[0].states.depthTest, false);

    s.state = ENDING_PICTURE;
    s.ufoDistance = 40;
    s.eyeY = 400;
    DrawSceneryFrame();
    const std::vector<KitModelRender> night = RendersOfFrame(kit.Record(), KitFrameNumber());
    ASSERT_EQ(night.size(), 4u);
    EXPECT_EQ(night[0].camera.eye, (KitVector3{0, 400, 400}));
    EXPECT_EQ(RenderPosition(night[3]), (KitVector3{0, 300, -40}));
    const std::vector<KitDrawRecord> weaponB = DrawsOfFrame(kit.Record(), KitFrameNumber(), "gf\\ending.dat|ed_talk2");
    ASSERT_EQ(weaponB.size(), 1u);
    // The strip is 768 by 300, the picture's 512 by 200 middle part enlarged 1.5 times, and
    // reaches 64 pixels past each side of the screen.
    EXPECT_EQ(weaponB[0].dst, (KitRect{-64, 90, 704, 390}));
    EXPECT_EQ(weaponB[0].src, (KitRect{0, 150, 511, 349}));
    EXPECT_EQ(weaponB[0].color, 0xFFFFFFFFu);

    // State 12: the same scene without the picture.
    s.state = ENDING_TALK;
    DrawSceneryFrame();
    EXPECT_TRUE(DrawsOfFrame(kit.Record(), KitFrameNumber(), "gf\\ending.dat|ed_talk2").empty());
    EXPECT_EQ(RendersOfFrame(kit.Record(), KitFrameNumber()).size(), 4u);

    // State 30: the white screen alone.
    s.state = ENDING_WHITE;
    DrawSceneryFrame();
    EXPECT_TRUE(RendersOfFrame(kit.Record(), KitFrameNumber()).empty());
    int whites = 0;
    for (const KitDrawRecord& d : kit.Record().draws) {
        // The record still holds the earlier frames of this test, so the frame number has to be
        // compared too.
        whites += d.frame == KitFrameNumber() && d.op == KitDrawOp::ClearTarget && d.color == 0xFFFFFFFFu;
    }
    EXPECT_EQ(whites, 1);
}

TEST(EndingDraw, TheSwordMovesOnEveryDrawnFrameOnceTheCameraIsUp)
{
    EndingKit kit;
    StartEnding();
    Stage7SceneryData& s = Stage7Scenery;
    s.state = ENDING_SWORD;
    s.eyeY = 349;
    s.eyeZ = 300;
    s.swordY = -500;
    s.ufoDistance = 0;
    // Close to 1 so that the first sword frame wraps: 0.98 + 0.05 becomes 0.03.
    SwordScroll = 0.98f;
    DrawSceneryFrame();
    // Drawn below 350: no sword; the step then brings the camera to 350.
    EXPECT_EQ(RendersOfFrame(kit.Record(), KitFrameNumber()).size(), 2u);
    EXPECT_EQ(s.eyeY, 350.0f);
    EXPECT_EQ(s.swordY, -500.0f);
    // The sword needs 16 frames to rise from -500 to 300 by 50, so the last four show that it
    // stays there.
    for (int i = 0; i < 20; ++i) {
        // Noted before drawing, because a frame draws the sword with these values and then moves
        // it on.
        const float scroll = SwordScroll;
        const float y = s.swordY;
        const float z = s.ufoDistance;
        // Paused frames draw and move the sword too.
        DrawSceneryFrame(i % 2 == 0);
        const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), KitFrameNumber());
        ASSERT_EQ(renders.size(), 3u);
        EXPECT_EQ(renders[2].meshes[0].textureName, "gf\\3dbg.dat|st07_sword");
        EXPECT_EQ(renders[2].states.blendType, KIT_BLEND_ADD);
        EXPECT_EQ(renders[2].meshes[0].scrollV, scroll);
        EXPECT_EQ(RenderPosition(renders[2]), (KitVector3{0, y, z}));
        EXPECT_EQ(s.swordY, y < 300 ? y + 50 : y);
        EXPECT_FLOAT_EQ(SwordScroll, scroll + 0.05f > 1 ? scroll + 0.05f - 1 : scroll + 0.05f);
    }
    EXPECT_EQ(s.swordY, 300.0f);
    // The additive blending must not leak into whatever is drawn next.
    EXPECT_EQ(GetRenderStates().blendType, KIT_BLEND_ALPHA);
}

// The wash over the stars: its alpha 0 when eyeY passes below 200, 60 on
// the last frame of state 22 (eyeY at 150).
TEST(EndingDraw, StarsAndTheWash)
{
    EndingKit kit;
    StartEnding();
    Stage7SceneryData& s = Stage7Scenery;
    s.state = ENDING_STAFF_ROLL;
    s.eyeY = 200;
    s.eyeZ = 400;
    s.counter = 1;
    std::vector<uint32_t> colours;
    int frames = 0;
    // From 200 down to 150 by 0.02 takes about 2500 frames, so 3000 is a limit for a state that
    // fails to end.
    while (s.state == ENDING_STAFF_ROLL && frames < 3000) {
        DrawSceneryFrame();
        frames += 1;
        const int frame = KitFrameNumber();
        if (frames == 1) {
            const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), frame);
            // The sky and 200 stars.
            ASSERT_EQ(renders.size(), 201u);
            EXPECT_EQ(renders[0].camera.eye, (KitVector3{0, 200, 400}));
            EXPECT_EQ(renders[1].states.blendType, KIT_BLEND_ADD);
            EXPECT_EQ(RenderPosition(renders[1]), (KitVector3{s.stars[0].x, s.stars[0].y, s.stars[0].z}));
            // Star k at scale 1, 0.5 or 0.2 by k mod 3.
            const float scales[] = {1, 0.5f, 0.2f};
            for (int k = 0; k < 6; ++k) {
                const KitMatrix& m = renders[1 + k].world;
                // The length of the matrix's first row gives the scale whatever way the star is
                // turned.
                EXPECT_NEAR(std::hypot(m.m[0][0], m.m[0][1], m.m[0][2]), scales[k % 3], 1e-4) << k;
            }
        }
        for (const KitDrawRecord& d : kit.Record().draws) {
            if (d.frame == frame && d.op == KitDrawOp::Draw && d.name == "gf\\system.dat|black") {
                EXPECT_EQ(d.src, (KitRect{32, 0, 62, 30}));
                EXPECT_EQ(d.dst, (KitRect{0, 0, 640, 480}));
                EXPECT_EQ(d.blend, KIT_BLEND_ADD);
                colours.push_back(d.color);
            }
        }
        // Dropped once read, so the loop above doesn't search all earlier frames again in each of
        // some 2500 passes.
        kit.Video().ClearLog();
    }
    ASSERT_EQ(s.state, ENDING_WHITE);
    // The first frame draws at 200: no wash.
    ASSERT_EQ(colours.size(), static_cast<size_t>(frames - 1));
    EXPECT_EQ(colours.front(), 0x00FFFFFFu);
    // The alpha grows by 1.2 for each unit below 200: 40 units down, at 160, gives 48, and the
    // full 50 give 60, which is 0x3C.
    EXPECT_EQ(colours.back(), 0x3CFFFFFFu);
    for (size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(colours[i] & 0xFFFFFFu, 0xFFFFFFu);
        if (i > 0) {
            // The alpha is the top byte and the rest is equal, so comparing whole colours compares
            // the alphas.
            EXPECT_GE(colours[i], colours[i - 1]);
        }
    }
}

TEST(EndingHash, CoversTheEndingFieldsAndTheSwordScroll)
{
    EndingKit kit;
    kit.Video().SetRecording(false);
    StartEnding();
    Stage7SceneryData& s = Stage7Scenery;
    float* fields[] = {&s.eyeZ,        &s.orbitAngle,  &s.orbitStep, &s.eyeY,
                       &s.cloudOffset, &s.ufoDistance, &s.swordY,    &SwordScroll};
    for (float* field : fields) {
        const uint64_t before = HashStageScenery();
        *field += 1;
        // Each field is changed alone and put back afterwards, so a difference can come from that
        // field only.
        EXPECT_NE(HashStageScenery(), before) << field - fields[0];
        *field -= 1;
    }
    const uint64_t before = HashStageScenery();
    // Done apart from the loop above, which works through float pointers.
    s.counter += 1;
    EXPECT_NE(HashStageScenery(), before);
}

}  // namespace
