// The mail window's link rules: how many underscores a link gets, and which addresses may open.
#include <gtest/gtest.h>

#include "rewards/SingleEmailWindow.h"

namespace {

// With an underscore 10 wide, 55 is 5.5 underscores and gives 6, while 45 is 4.5 and gives 4: a
// half goes to the even neighbour. A link of width 0 still gets one.
TEST(MailWindowTest, TheUnderlineRoundsToTheNearestCountHalvesToEvenAndKeepsOne) {
    const struct {
        float linkWidth;
        int expected;
    } cases[] = {{55, 6}, {45, 4}, {14.9f, 1}, {15, 2}, {25, 2}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(SingleEmailWindow::UnderlineCount(c.linkWidth, 10), c.expected) << c.linkWidth;
    EXPECT_EQ(SingleEmailWindow::UnderlineCount(50, 0), 1) << "an underscore of no width";
}

TEST(MailWindowTest, OnlyHttpAndHttpsAddressesOpenInTheBrowser) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://game.example.com/news", true}, {"HTTP://game.example.com", true},
        {"javascript:alert(1)", false},          {"file:///etc/passwd", false},
        {"intent://scan/#Intent;end", false},    {"https://", false},
        {"", false},                             {" https://game.example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SingleEmailWindow::IsWebAddress(c.url), c.opens) << c.url;
}

}  // namespace
