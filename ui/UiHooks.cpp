// The pop-up mover and the reward pop-ups answer the lower modules (the language pop-up's
// close, the activity pop-ups' moves, claims and prize previews).
#include "foundation/helpers/GameHooks.h"
#include "ui/Popup_RewardTips.h"
#include "ui/RewardClaimPopup.h"
#include "ui/UIMovement.h"

namespace {

// Holds no state of its own: every call is passed on to the mover's single instance or to a reward
// pop-up, so one static object can serve all callers.
class Ui final : public UiHooks {
public:
    void UI_MoveIn(engine::GameObject* panel) override {
        UIMovement::GetInstance().UI_MoveIn(panel);
    }
    void UI_MoveOut(engine::GameObject* panel, bool bUseAnim, float time) override {
        UIMovement::GetInstance().UI_MoveOut(panel, bUseAnim, time);
    }
    void ShowRewardClaim(const std::vector<ActivityReward>& rewards, float time) override {
        std::vector<RewardClaimItemData> lines;
        for (const ActivityReward& r : rewards) {
            // The claim's kinds share the reward kinds' numbers up to the unlimited lives.
            const int t = static_cast<int>(r.type);
            RewardClaimItemData d;
            // Only kinds 0 to 5 are cast across; a kind outside that range is shown as Gold with
            // its number kept.
            d.type =
                t >= 0 && t <= 5 ? static_cast<RewardClaimItemType>(t) : RewardClaimItemType::Gold;
            d.number = r.number;
            lines.push_back(d);
        }
        if (RewardClaimPopup* claim = RewardClaimPopup::Create())
            claim->Init(lines, nullptr, time, false);
    }
    void ShowRewardTips(const std::vector<ActivityReward>& rewards, engine::Vector3 at) override {
        Popup_RewardTips::Open(rewards, at);
    }
    void ShowRewardClaimLines(const std::vector<RewardClaimLine>& lines, float time,
                              std::function<void()> onClaim) override {
        std::vector<RewardClaimItemData> data;
        for (const RewardClaimLine& l : lines) {
            RewardClaimItemData d;
            // The number is cast unchecked here, so the caller has to pass a valid claim kind.
            d.type = static_cast<RewardClaimItemType>(l.type);
            d.number = l.number;
            d.id = l.id;
            data.push_back(d);
        }
        RewardClaimPopup* claim = RewardClaimPopup::Create();
        // With no pop-up to wait for, the callback runs at once, so a caller that goes on from
        // onClaim is not left hanging.
        if (!claim) {
            if (onClaim) onClaim();
            return;
        }
        claim->Init(
            data,
            [onClaim](const std::vector<RewardClaimItemData>&) {
                if (onClaim) onClaim();
            },
            time, false);
    }
};

Ui ui;
// Must stay below `ui`: statics of one source file are initialised in order of declaration, so the
// object is built before its address is registered.
[[maybe_unused]] const bool kRegistered = GameHooks::Register(&ui);

} // namespace
