/*
 * Holds the title's prompts, each built on demand from a template that is registered when first
 * needed. UpdateNewVersion asks for a version check whose answer comes back in GetNewVersion;
 * OnDataReady picks a toast, a new game or the sync pop-up. The toast object is kept in _toast and
 * used again while it lives.
 */
#include <cstdint>

#include "engine/App.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/saved/M_GameData.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/DataExecuteType.h"
#include "platform/VersionDao.h"
#include "ui/GameToast.h"
#include "ui/PopupCanvas_Sync.h"
#include "ui/TilteManager.h"
#include "ui/UpdateManager.h"

namespace {

constexpr const char* kCheckedVersion = "UpdateNewVersionCheck";

const engine::Template* TemplateOr(const engine::Template* t, const char* path, void (*reg)()) {
    // A template already set wins; otherwise the path is looked up, and reg runs only when nothing
    // is registered there. The second lookup can still give null, so callers check the result.
    if (t) return t;
    if (!engine::Resources::FindTemplate(path)) reg();
    return engine::Resources::FindTemplate(path);
}

} // namespace

void TilteManager::UpdateNewVersion() {
    const std::string version = engine::Application::version();
    if (engine::Prefs::GetString(kCheckedVersion, "") == version) return;
    const char* appId = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer
                            ? "com.quellory.plumvale"
                            : "com.fizzlepop.free";
    engine::Ref<TilteManager> self(this);
    VersionDao::Check(appId, version, [self](int result, bool valid) {
        if (TilteManager* t = self.get()) t->GetNewVersion(result, valid);
    });
}

void TilteManager::GetNewVersion(int result, bool bValidVersion) {
    // Only a successful answer that calls this version out of date shows the prompt; the
    // stored text is always our own version, never the server's.
    if (result != 0 || bValidVersion) return;
    // Written before the prompt is made, so UpdateNewVersion asks no more until the application's
    // version text changes.
    engine::Prefs::SetString(kCheckedVersion, engine::Application::version());
    m_UpdateUI = TemplateOr(m_UpdateUI, UpdateManager::kTemplate, &UpdateManager::RegisterTemplate);
    if (m_UpdateUI) engine::Instantiate(*m_UpdateUI, engine::Vector3{1, 1, 1}, engine::Vector3{});
}

void TilteManager::OnDataReady(DataExecuteType type) {
    switch (type) {
    case DataExecuteType::StartANewGame:
        ShowToast("Data ready!\r\nYou will start a new game!", 1.2f);
        StartANewGame();
        break;
    case DataExecuteType::KeyCurrentData:
        M_GameData::PlayerFBID(M_GameData::GetFBID());
        ShowToast("Data ready!\r\nYou can save your progress now!", 1.2f);
        break;
    case DataExecuteType::SyncServerData:
        PopupSync =
            TemplateOr(PopupSync, PopupCanvas_Sync::kTemplate, &PopupCanvas_Sync::RegisterTemplate);
        if (PopupSync) engine::Instantiate(*PopupSync);
        break;
    }
}

void TilteManager::StartANewGame() {
    // DeleteAll wipes every preference, so the subscription is read first and written back after.
    // A cancelled subscription keeps ads off like a running one.
    const VIPState vip = M_GameData::GetVIPState();
    engine::Prefs::DeleteAll();
    M_GameData::SetVIPState(vip);
    if (vip == VIPState::Cancelled_Subscription || vip == VIPState::Subscribe)
        M_GameData::SetIsPlayAds(false);
    // Without these two the next title would show the privacy notice again and treat this as a
    // first open.
    M_GameData::IsPrivacyProvided(true);
    M_GameData::IsFirstOpenGame(false);
}

void TilteManager::ShowToast(const std::string& text, float timeStay) {
    GameToast* toast = _toast.get();
    // With Is4Ios set, an inactive toast is not used again but replaced by a new one.
    if (toast && Aux_PlatformAndroid::Is4Ios && !toast->gameObject().activeInHierarchy())
        toast = nullptr;
    if (!toast) {
        if (!m_toast) {
            // The pool's plain entry at the toast's path is replaced by the toast itself.
            GameToast::RegisterTemplate();
            m_toast = engine::Resources::FindTemplate("LevelRes/Effects/GameToast");
        }
        if (!m_toast) return;
        toast = engine::Instantiate(*m_toast, engine::Vector3{}, engine::Vector3{})
                    .GetComponent<GameToast>();
        _toast = toast;
    }
    if (toast) toast->SetText(text, timeStay, false);
}
