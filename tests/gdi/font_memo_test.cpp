// The memo of fontconfig's answers: kept whole across runs, and dropped the
// moment anything its stamp looked at has changed.
#include "gdi/font_memo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "support/temp_device.h"

namespace {

namespace fs = std::filesystem;
using gdi::FontFile;
using gdi::FontMemo;
using gdi::StampSource;

// Each test gets its own scratch directory in scratch_; SetUp points the stamped variable at
// "first", writes an empty configuration and creates the fonts directory, and the change test
// calls it again to restore that state.
class FontMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("DAYBRITE_MEMO_TEST", "first", 1);
        std::ofstream(config()) << "<fontconfig/>";
        fs::create_directories(fonts());
    }
    // The variable belongs to the whole process, so removing it keeps one test's value out of the
    // next.
    void TearDown() override { unsetenv("DAYBRITE_MEMO_TEST"); }

    std::string config() const { return scratch_.path() + "/fonts.conf"; }
    std::string fonts() const { return scratch_.path() + "/fonts"; }
    std::string memoPath() const { return scratch_.path() + "/cache/daybrite/font-memo"; }

    // Four sources are stamped, among them user.conf, which SetUp never creates, so its later
    // appearing counts as a change; three answers are then kept and the write is asserted to
    // succeed.
    FontMemo Saved() {
        FontMemo memo = FontMemo::Stamp({{StampSource::Kind::Environment, "DAYBRITE_MEMO_TEST"},
                                         {StampSource::Kind::File, config()},
                                         {StampSource::Kind::File, fonts()},
                                         {StampSource::Kind::File, scratch_.path() + "/user.conf"}});
        FontFile file{"/fonts/Sans Bold.ttf", 2, u"Sans \u00c9", true, false};
        memo.Add("face:10:tahoma", file);
        // An empty answer is kept too: the question was asked and no font had the character.
        memo.Add("char:00:26085", std::nullopt);
        // The tab in this key cannot be stored, since the memo file's lines are tab-separated, as
        // the damaged lines in the last test show.
        memo.Add("face:00:odd\tname", file);
        EXPECT_TRUE(memo.Save(memoPath()));
        return memo;
    }

    TempDevice scratch_;
};

TEST_F(FontMemoTest, AnswersComeBackAsTheyWereKept) {
    Saved();
    FontMemo memo = FontMemo::Load(memoPath());
    ASSERT_TRUE(memo.stamped());
    const std::optional<FontFile>* face = memo.Find("face:10:tahoma");
    // Find gives a pointer to the kept answer, or null for a question never kept; the second check
    // is that the answer itself names a font.
    ASSERT_TRUE(face && *face);
    EXPECT_EQ((*face)->path, "/fonts/Sans Bold.ttf");
    EXPECT_EQ((*face)->index, 2);
    EXPECT_EQ((*face)->family, u"Sans \u00c9");
    EXPECT_TRUE((*face)->syntheticBold);
    EXPECT_FALSE((*face)->syntheticItalic);
    const std::optional<FontFile>* none = memo.Find("char:00:26085");
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none) << "a character no font has is an answer too";
    EXPECT_EQ(memo.Find("face:00:odd\tname"), nullptr) << "a text the file cannot hold is not kept";
    EXPECT_EQ(memo.Find("face:00:arial"), nullptr);

    // The loaded memo already holds two answers, so of kMaxAnswers new questions the last ones
    // fall past the bound and are dropped.
    for (size_t i = 0; i < FontMemo::kMaxAnswers; ++i) memo.Add("char:00:" + std::to_string(i), std::nullopt);
    EXPECT_EQ(memo.Find("char:00:" + std::to_string(FontMemo::kMaxAnswers - 1)), nullptr) << "past the bound";
    // Replacing the answer to a question already kept needs no room, so it works even with the
    // memo full.
    memo.Add("face:10:tahoma", std::nullopt);
    ASSERT_TRUE(memo.Find("face:10:tahoma"));
    EXPECT_FALSE(*memo.Find("face:10:tahoma")) << "a known question is still answered anew";
}

TEST_F(FontMemoTest, AnyChangeToWhatTheStampSawDropsTheMemo) {
    // Each entry changes exactly one thing the stamp covers: the variable, one of the stamped
    // files, or the contents of the stamped fonts directory.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the variable changed", [] { setenv("DAYBRITE_MEMO_TEST", "second", 1); }},
        {"the variable unset", [] { unsetenv("DAYBRITE_MEMO_TEST"); }},
        {"the configuration rewritten", [this] { std::ofstream(config()) << "<fontconfig><dir>/x</dir></fontconfig>"; }},
        {"a font added", [this] { std::ofstream(fonts() + "/new.ttf") << "font"; }},
        {"a user configuration appeared", [this] { std::ofstream(scratch_.path() + "/user.conf") << "<fontconfig/>"; }},
        {"the configuration removed", [this] { fs::remove(config()); }},
    };
    for (const auto& [change, apply] : changes) {
        // SetUp resets the variable and rewrites the configuration, and the two removals undo
        // files an earlier change created, so each memo is stamped from the same starting state.
        SetUp();
        fs::remove(scratch_.path() + "/user.conf");
        fs::remove(fonts() + "/new.ttf");
        Saved();
        // Checking the fresh memo first shows that the later failure comes from the change alone.
        ASSERT_TRUE(FontMemo::Load(memoPath()).stamped()) << change;
        // A rewrite within the clock's tick would keep the time: wait past it.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        apply();
        EXPECT_FALSE(FontMemo::Load(memoPath()).stamped()) << change;
    }
}

TEST_F(FontMemoTest, ADamagedOrForeignFileIsNoMemo) {
    Saved();
    std::ifstream in(memoPath());
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In turn: nothing at all; another header above the kept lines; the file cut before its first
    // answer, which keeps its stamp; a malformed answer line or an unknown stamp kind appended,
    // either of which spoils the whole file; a header with an answer and no stamp lines.
    const std::string damaged[] = {
        "",
        "daybrite font memo 2\n" + whole.substr(whole.find('\n') + 1),
        whole.substr(0, whole.find("answer")),  // stamped, but nothing else: still a memo
        whole + "answer\tface:00:x\t/a.ttf\n",
        whole + "stamp\tsocket\t/x\t-\n",
        "daybrite font memo 1\nanswer\tface:00:x\t-\n",
    };
    // stillAMemo[i] is the expected outcome for damaged[i]; only the file cut down to its stamp
    // lines still loads.
    const bool stillAMemo[] = {false, false, true, false, false, false};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        std::ofstream(memoPath(), std::ios::trunc) << damaged[i];
        EXPECT_EQ(FontMemo::Load(memoPath()).stamped(), stillAMemo[i]) << i;
    }
    EXPECT_FALSE(FontMemo::Load(scratch_.path() + "/none").stamped());
    // A default memo has no stamp, and Save refuses to write one.
    EXPECT_FALSE(FontMemo().Save(memoPath())) << "an unstamped memo is never written";
}

}  // namespace
