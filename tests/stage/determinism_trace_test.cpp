// The cross-build check fails on the first line where two builds' traces
// part, and its message must name where: the run, the frame and the part
// of the state (or the input word, or the replay file offset).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/determinism_runs.h"

namespace {

const std::vector<std::string> kTrace = {
    "run\tstage1\tstage 0 mode 1",
    "frame\tstage1\t1\tplayer\t00000000000000aa",
    "frame\tstage1\t1\tenemies\t00000000000000bb",
    "frame\tstage1\t1\tgenerator\t00000001",
    "frame\tstage1\t2\tplayer\t00000000000000cc",
    "frame\tstage1\t2\tenemies\t00000000000000dd",
    "input\tstage1\t0\t00000010",
    "input\tstage1\t1\t00000200",
    "replay\tstage1\t0\te9030000",
    "replay\tstage1\t32\t0102",
};

TEST(DeterminismTrace, NamesTheFirstDifference)
{
    struct Case {
        const char* what;
        size_t line;  // the line changed; kTrace.size(): the trace is cut after `cut` lines
        const char* changed;
        size_t cut;
        const char* expected;  // "" when the traces agree
    } cases[] = {
        {"the same", kTrace.size(), nullptr, kTrace.size(), ""},
        {"a part's hash", 5, "frame\tstage1\t2\tenemies\t00000000000000de", kTrace.size(),
         "line 6: run stage1, stage frame 2, part enemies: 00000000000000dd against 00000000000000de"},
        {"the generator", 3, "frame\tstage1\t1\tgenerator\t00000002", kTrace.size(),
         "line 4: run stage1, stage frame 1, part generator: 00000001 against 00000002"},
        {"an input word", 7, "input\tstage1\t1\t00000201", kTrace.size(),
         "line 8: run stage1, input word 1: 00000200 against 00000201"},
        {"replay bytes", 9, "replay\tstage1\t32\t0103", kTrace.size(),
         "line 10: run stage1, replay file bytes from offset 32: 0102 against 0103"},
        {"a part missing", 2, "frame\tstage1\t1\tgenerator\t00000001", kTrace.size(),
         "line 3: run stage1, stage frame 1: the parts differ, enemies against generator"},
        {"another kind of line", 6, "frame\tstage1\t3\tplayer\t00000000000000ee", kTrace.size(),
         "line 7: \"input\tstage1\t0\t00000010\" against \"frame\tstage1\t3\tplayer\t00000000000000ee\""},
        {"cut short", kTrace.size(), nullptr, 6,
         "the second trace ends at line 7, where the other goes on with \"input\tstage1\t0\t00000010\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> other(kTrace.begin(), kTrace.begin() + static_cast<std::ptrdiff_t>(c.cut));
        if (c.changed != nullptr) other[c.line] = c.changed;
        EXPECT_EQ(FirstTraceDifference(kTrace, other), c.expected) << c.what;
    }
    // Either side may be the longer one.
    const std::vector<std::string> shorter(kTrace.begin(), kTrace.begin() + 2);
    EXPECT_EQ(FirstTraceDifference(shorter, kTrace),
              "the first trace ends at line 3, where the other goes on with \"" + kTrace[2] + "\"");
}

}  // namespace
