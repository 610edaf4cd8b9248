/*
 * Stands in for the store's review flow: RequestFlow asks the server for leave, and LaunchFlow
 * opens a page and waits for one of its two buttons. The page knows nothing of the server; it
 * hands the choice to the callback given to Ask, which reports it and then tells the game 0 either
 * way.
 */
#include "engine/core/types/Register.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/standins/StandIns.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"

#include <memory>

// The store's review prompt. As with a real store, the game learns only that the prompt was shown, never what the
// player chose; the server hears of both.

namespace Engine::StandIns {

namespace {

constexpr int32_t kNoPrompt = -1;

} // namespace

/// The store's own prompt: rate the game, or not now.
class StoreReviewPage final : public Behaviour {
    ENGINE_TYPE(StoreReviewPage, Behaviour);

public:
    void Ask(std::function<void(bool rated)> done) { m_done = std::move(done); }

protected:
    void OnCreate() override
    {
        for (const auto& [name, rated] : {std::pair{"Rate", true}, std::pair{"NotNow", false}}) {
            if (const Ref<Transform> node = FindNode(transform(), name)) {
                if (const Ref<Button> button = node->sceneObject()->GetComponent<Button>()) {
                    // The flag is copied into the handler, because the pair it comes from is gone
                    // once the loop ends.
                    button->onClick.Add(this, [this, rated = rated] { Choose(rated); });
                }
            }
        }
    }

private:
    void Choose(bool rated)
    {
        // Emptied before it is called, so a second click finds no callback and the game is
        // answered once.
        if (const auto done = std::exchange(m_done, nullptr)) {
            done(rated);
        }
        Destroy(sceneObject());
    }

    std::function<void(bool rated)> m_done;
};

ENGINE_REGISTER(StoreReviewPage) {}

namespace {

class StandInReview final : public StoreReview {
public:
    bool isAvailable() const override { return hasServer(); }

    void RequestFlow(Done done) override
    {
        Fetch("/services/review", {}, [done = std::move(done)](int32_t status, const std::string&) {
            // The status becomes an error code: 200 gives 0, no answer at all gives -1, and a
            // refusal such as 404 is passed on as 404.
            done(status == 200 ? 0 : status == 0 ? kNoPrompt : status);
        });
    }

    void LaunchFlow(Done done) override
    {
        const Ref<SceneObject> page = OpenPage("StoreReviewPage");
        if (!page) {
            done(kNoPrompt);
            return;
        }
        Report("review", "prompt", {});
        // Ask may follow AddComponent because the buttons look at the callback only when clicked,
        // not when they are wired in OnCreate.
        page->AddComponent<StoreReviewPage>()->Ask([done = std::move(done)](bool rated) {
            Report("review", rated ? "rated" : "dismissed", {});
            done(0);
        });
    }
};

} // namespace

void InstallStoreReviews()
{
    StoreReview::Install(std::make_unique<StandInReview>());
}

} // namespace Engine::StandIns
