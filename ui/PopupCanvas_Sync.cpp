/*
 * Asks the player which progress to keep and carries out the answer. NO changes the local save at
 * once and slides the panel out; YES asks the server and ends in OnSynced or, when no answer comes
 * within kTimeOut, in SyncFail. These ways out share MoveOut, whose isEnd flag lets the panel
 * leave once and makes a late time-out harmless. Callbacks hold a Ref and test it, because an
 * answer may come after the prompt is gone.
 */
#include "ui/PopupCanvas_Sync.h"

#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "platform/ZQ_SDKServerHelper.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

void PopupCanvas_Sync::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 260);
        auto& p = root.AddComponent<PopupCanvas_Sync>();
        engine::Ref<PopupCanvas_Sync> ref(&p);
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        // Start and MoveOut find this node by the name Scaler; under another name the panel would
        // slide neither in nor out.
        engine::GameObject& scaler = WidgetKit::MakePanel(
            root.transform(), "Scaler", {0, 0}, {1080, 1920}, engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& bg =
            WidgetKit::MakePanel(scaler.transform(), "Background", {0, 100}, {880, 640},
                                 engine::Color{0.96f, 0.9f, 0.8f, 1});
        p.Text_Content = &WidgetKit::MakeText(
            bg.transform(), "Text_Content",
            "Your progress is saved on the server. Press YES to use it or NO to keep this one.",
            {0, 120}, {800, 260}, 44, dark);
        WidgetKit::MakeButton(bg.transform(), "Button_NO", "NO", {-200, -200}, {300, 140},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, [ref] {
                                  if (PopupCanvas_Sync* s = ref.get()) s->ClickButtonNO();
                              });
        WidgetKit::MakeButton(bg.transform(), "Button_YES", "YES", {200, -200}, {300, 140},
                              engine::Color{0.3f, 0.7f, 0.3f, 1}, [ref] {
                                  if (PopupCanvas_Sync* s = ref.get()) s->ClickButtonYES();
                              });
    });
}

// An empty owner id does not count as another account, so NO leaves such a save in place.
bool PopupCanvas_Sync::SaveOfAnotherAccount() {
    const std::string owner = M_GameData::PlayerFBID();
    return !owner.empty() && owner != M_GameData::GetFBID();
}

void PopupCanvas_Sync::Start() {
    if (engine::Transform* scaler = transform().Find("Scaler"))
        UIMovement::GetInstance().UI_MoveIn_Popup(&scaler->gameObject(), true);
    if (SaveOfAnotherAccount() && Text_Content)
        Text_Content->text = "We’ve found you have a former progress before. Press NO to start a "
                             "new progress or YES to use former one.";
}

void PopupCanvas_Sync::ClickButtonNO() {
    if (SaveOfAnotherAccount()) {
        // DeleteAll clears the stored prefs, so the account id and subscription state are read
        // before it and written back after it.
        const std::string id = M_GameData::GetFBID();
        const VIPState vip = M_GameData::GetVIPState();
        engine::Prefs::DeleteAll();
        M_GameData::SetFBID(id);
        // Makes the current account the owner of the emptied save, so the prompt no longer takes
        // it for someone else's.
        M_GameData::PlayerFBID(id);
        M_GameData::SetVIPState(vip);
        // A cancelled subscription is treated like a running one here: ads stay off.
        if (vip == VIPState::Cancelled_Subscription || vip == VIPState::Subscribe)
            M_GameData::SetIsPlayAds(false);
        M_GameData::IsPrivacyProvided(true);
    } else {
        M_GameData::IsNewRecord(false);
    }
    MoveOut(0);
}

void PopupCanvas_Sync::ClickButtonYES() {
    // The lock lasts as long as the time-out, so a second press cannot send another request while
    // the first may still be answered in time.
    if (isEnd || Common_Expand::isTimeLock("isClickButtonYES", kTimeOut)) return;
    if (Text_Content) Text_Content->text = "Please wait a moment...";
    engine::Ref<PopupCanvas_Sync> self(this);
    ZQ_SDKServerHelper::Instance().SyncPlayerData([self](bool ok) {
        if (PopupCanvas_Sync* s = self.get())
            s->OnSynced(ok);
        else if (ok) // the prompt has closed on its time-out meanwhile
            ReloadTitle();
    });
    // This call is not cancelled by an answer. If one comes after 2 seconds, isEnd is already set
    // when the 3 seconds are up and SyncFail returns at once.
    Common_Expand::delayCall(
        this,
        [self] {
            if (PopupCanvas_Sync* s = self.get()) s->SyncFail();
        },
        kTimeOut);
}

void PopupCanvas_Sync::OnSynced(bool ok) {
    if (!ok) {
        SyncFail();
        return;
    }
    // A success after the time-out has already replaced the save: it is shown and the title
    // reloads just as for a success in time, so what the player sees matches the save.
    if (Text_Content) Text_Content->text = "Success! Enjoy yourself!";
    MoveOut(0.5f);
    ReloadTitle();
}

void PopupCanvas_Sync::ReloadTitle() {
    engine::Tweens::DelayedCall(0.5f, [] { engine::SceneManager::LoadScene(0); });
}

void PopupCanvas_Sync::SyncFail() {
    if (isEnd) return;
    if (Text_Content) Text_Content->text = "Fail to synchronize!";
    MoveOut(0.5f);
}

void PopupCanvas_Sync::MoveOut(float delayTime) {
    if (isEnd) return;
    // Set before the delay rather than after it, so a second call during the wait cannot start
    // another slide-out.
    isEnd = true;
    engine::Ref<PopupCanvas_Sync> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            PopupCanvas_Sync* s = self.get();
            if (!s) return;
            if (engine::Transform* scaler = s->transform().Find("Scaler"))
                UIMovement::GetInstance().UI_MoveOut_Popup(&scaler->gameObject(), true);
        },
        delayTime);
}
