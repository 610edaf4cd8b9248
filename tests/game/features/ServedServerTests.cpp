/*
 * Checks when the server takes a request for one sent again and gives the answer it kept. Each
 * case keeps an answer with `KeepServed`, resumes the session, lets time pass, and asks through
 * `RepeatedServed`. A repeat needs a resume, the same key and a window still open.
 */
#include "devserver/game/features/Served.h"
#include "engine/core/Clock.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Send.h"
#include "support/game/NetTest.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

using DevServer::ResendWindow;
using DevServer::ServedAnswer;

namespace {

constexpr int32_t kSlot = 4242;
constexpr int64_t kAsked = 7;

/// The development server's memory of the last request served in a slot, which tells a request sent again as the
/// session resumes from one asked anew.
class ServedRequestsTest : public Testing::NetTest {
protected:
    ServedRequestsTest()
    {
        Testing::LoadSampleTables();
        LogIn();
    }

    // Empty when the request counts as new. Asking changes the server's memory: the first ask
    // after a resume uses up the wait.
    std::optional<ServedAnswer> Asked(int64_t key, ResendWindow window)
    {
        std::optional<ServedAnswer> answer;
        OnServer([&](DevServer::Player& player) { answer = DevServer::RepeatedServed(player, kSlot, key, window); });
        return answer;
    }
};

TEST_F(ServedRequestsTest, OnlyTheFirstOfItsSlotAfterAResumeAskingTheSameWithinItsWindowRepeatsTheLastServed)
{
    struct Case {
        std::string_view name;
        ResendWindow window;
        int32_t secondsLate;
        // The game has acknowledged the sign that follows the resume's result, after sending again what waited.
        bool acknowledged;
        int64_t asked;
        bool repeats;
    };
    // `Moments` includes its 30th second and ends at the 31st, or sooner once the game
    // acknowledges the resume. `UntilTheNext` outlasts both, but not a different key.
    const Case cases[] = {
        {"sent again as the session resumes", ResendWindow::Moments, 0, false, kAsked, true},
        {"the same asked long after the resume", ResendWindow::Moments, 60, false, kAsked, false},
        {"the same asked anew just after the resume", ResendWindow::Moments, 0, true, kAsked, false},
        {"sent again at the window's last second", ResendWindow::Moments, 30, false, kAsked, true},
        {"a second past it", ResendWindow::Moments, 31, false, kAsked, false},
        {"the next of its slot, however late", ResendWindow::UntilTheNext, 3600, true, kAsked, true},
        {"something else asked", ResendWindow::UntilTheNext, 0, false, kAsked + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnServer([](DevServer::Player& player) {
            DevServer::KeepServed(player, kSlot, kAsked, {.result = 1, .detail = 3});
        });
        // This ask comes before the resume and must not spend the kept answer, which the cases
        // that repeat still find below.
        EXPECT_FALSE(Asked(kAsked, c.window)) << "no resume, no repeat";
        LoseAnswersAndResume();
        if (c.acknowledged) {
            TansyGame::Send<TansyGame::Msg::U2G_ReconectSign>({});
            Exchange();
        }
        Engine::Clock::Advance(c.secondsLate);
        const std::optional<ServedAnswer> answer = Asked(c.asked, c.window);
        ASSERT_EQ(answer.has_value(), c.repeats);
        if (answer) {
            EXPECT_EQ(answer->result, 1) << "answered as it was";
            EXPECT_EQ(answer->detail, 3);
        }
        // Holds even where the first ask had another key: 8 asked first leaves nothing for 7.
        EXPECT_FALSE(Asked(kAsked, c.window)) << "the wait ends with the first";
    }
}

} // namespace
