/*
 * Feeds script text to the parser and checks the commands it yields or the line its error names,
 * then checks the weekday arithmetic and the virtual clock's start read from the environment.
 */
#include "platform/front/headless/script.h"

#include <gtest/gtest.h>

using namespace front;

TEST(Script, ParsesEveryCommand) {
    std::vector<ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(
        ParseScript("# demo\nwait 100\nkey F4 Enter  # start\ntype a#b\nmove 10 20\n"
                    "click 5 6 right\ndown left\nup left\nshot out.png\n",
                    cmds, err))
        << err;
    // One wait, two keys, three typed characters, a move, three for the click (move, down, up),
    // then down, up and shot: 13. Comments yield nothing.
    ASSERT_EQ(cmds.size(), 13u);
    EXPECT_EQ(cmds[0].op, ScriptCommand::Wait);
    EXPECT_EQ(cmds[0].ms, 100u);
    EXPECT_EQ(cmds[1].key, "F4");
    EXPECT_EQ(cmds[2].key, "Enter");
    EXPECT_EQ(cmds[4].key, "#");  // type keeps '#'
    EXPECT_EQ(cmds[7].op, ScriptCommand::Move);
    EXPECT_EQ(cmds[8].op, ScriptCommand::Down);
    EXPECT_TRUE(cmds[8].right);
    EXPECT_EQ(cmds[9].op, ScriptCommand::Up);
    EXPECT_EQ(cmds[12].file, "out.png");
    // A pointer may be put just off the screen's edge; the driver clamps it.
    ASSERT_TRUE(ParseScript("move -5 3\n", cmds, err)) << err;
    EXPECT_EQ(cmds.back().x, -5);
}

TEST(Script, BadLinesAreNamed) {
    const char* bad[] = {"wait", "wait -3",    "move - 4",      "move 1-2 3",
                         "key",  "key Banana", "move 1",        "down middle",
                         "jump", "shot",       "click 1 2 left"};
    // The valid first line puts the bad one second, so the error must carry a real line count.
    for (const char* b : bad) {
        std::vector<ScriptCommand> cmds;
        std::string err;
        EXPECT_FALSE(ParseScript(std::string("wait 1\n") + b + "\n", cmds, err)) << b;
        EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    }
}

TEST(Script, WeekdaysAndStart) {
    struct Case {
        int year, month, day, weekday;  // 0 = Sunday
    } cases[] = {
        {1993, 12, 20, 1},
        {2000, 1, 1, 6},
        {2000, 2, 29, 2},
        {2000, 3, 1, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Weekday(c.year, c.month, c.day), c.weekday)
            << c.year << "-" << c.month << "-" << c.day;
    setenv("ZINE_TIME", "23:59:59", 1);
    setenv("ZINE_DATE", "1994-02-28", 1);
    VirtualStart s;
    std::string err;
    ASSERT_TRUE(ReadVirtualStart(s, err));
    // 23 * 3600 + 59 * 60 + 59 = 86399 seconds, in milliseconds.
    EXPECT_EQ(s.timeOfDayMs, 86399000u);
    // The date is still valid, so only the hour, which ends at 23, can cause the refusal.
    setenv("ZINE_TIME", "24:00:00", 1);
    EXPECT_FALSE(ReadVirtualStart(s, err));
    // The environment outlives the test, and a leftover 24:00:00 would reach later ones.
    unsetenv("ZINE_TIME");
    unsetenv("ZINE_DATE");
}
