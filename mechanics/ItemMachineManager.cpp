/*
 * Counts each release of a machine down to its own item and keeps the step number, icon and clips
 * in line with the count. InitMachine has to come first, since it loads the countdown and picks
 * the icon. PassStep then takes one release at a time, and its true result tells the caller that
 * this release is the machine's own item. Two things hold it back: the quota for the move, which
 * NewMove clears, and isStop, which StopCreate sets and no code here resets.
 */
#include "mechanics/ItemMachineManager.h"

#include <string>

#include "engine/Random.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "mechanics/ItemId.h"
#include "rules/ItemMachineInfo.h"

namespace {

// An index past the end gives a null sprite instead of a read out of bounds, so a short editor
// list costs only the picture.
engine::SpriteRef At(const std::vector<engine::SpriteRef>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : nullptr;
}

} // namespace

void ItemMachineManager::ShowStep() {
    if (engine::TextMesh* t = Text_Step.get()) t->text = std::to_string(step);
}

void ItemMachineManager::InitMachine(std::shared_ptr<ItemMachineInfo> info) {
    m_MachineInfo = std::move(info);
    if (!m_MachineInfo) return;
    // Both counters start from Steps: with Steps 3, PassStep gives false, false, true, then starts
    // again from maxStep.
    maxStep = step = m_MachineInfo->Steps;
    ShowStep();
    SetItemMachineItemSprite(m_MachineInfo->ItemIndex);
    // The step number is drawn two orders above the machine body and the flag text on the body's
    // own order; without a body renderer the base is 0.
    const int body = m_ItemMachine ? m_ItemMachine->sortingOrder : 0;
    if (engine::TextMesh* t = Text_Step.get())
        if (auto* r = t->gameObject().GetComponent<engine::MeshRenderer>())
            r->sortingOrder = body + 2;
    if (engine::TextMesh* t = Text_ItemFlag.get())
        if (auto* r = t->gameObject().GetComponent<engine::MeshRenderer>()) r->sortingOrder = body;
    engine::Ref<ItemMachineManager> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            if (ItemMachineManager* m = self.get())
                if (engine::Animation* a = m->m_ItemAnimation.get()) a->Play(ANIM_MOVEIN);
        },
        engine::Random::Range(0.2f, 0.5f));
}

void ItemMachineManager::SetItemMachineItemSprite(int newItemID) {
    engine::SpriteRenderer* icon = Image_Item.get();
    if (!icon) return;
    LevelRules* lm = LevelRules::Instance.get();
    auto special = [&](int i) { icon->sprite = At(Sprite_SpecialItems, i); };
    auto book = [&](int i) { icon->sprite = At(Sprite_ColorBooks, i); };
    // Ids below 1000 are element codes with hand-picked icons. They return before the candy
    // decoding, and a code with no case keeps the icon already shown.
    if (newItemID < 1000) {
        switch (newItemID) {
        case 15:
            special(1);
            break;
        case 22:
            book(0);
            break;
        case 23:
            book(7);
            break;
        case 24:
            book(8);
            break;
        case 27:
            special(2);
            if (engine::TextMesh* t = Text_ItemFlag.get()) {
                t->gameObject().SetActive(true);
                t->text = lm ? std::to_string(lm->BombStepInLevel) : "";
            }
            break;
        case 35:
            special(3);
            break;
        case 39:
            special(4);
            break;
        case 68:
            special(7);
            break;
        case 69:
            special(8);
            break;
        case 71:
            special(9);
            break;
        case 76:
        case 77:
            special(10);
            break;
        case 80:
            special(11);
            break;
        case 98:
            special(12);
            break;
        default:
            // 54 to 59 map to books 1 to 6; entries 0, 7 and 8 belong to codes 22, 23 and 24
            // above.
            if (newItemID >= 54 && newItemID <= 59) book(newItemID - 53);
            break;
        }
        return;
    }
    // Id 1034 gives n = 34, so kind 3 and colour 4: the row special with sprite index 3. Colour 0
    // has a fixed sprite for the cross, row and column kinds, while a plain candy draws a colour.
    const ItemIdInfo id = DecodeItemId(newItemID);
    const int c = id.colour;
    if (c == 8 || c == 9)
        if (lm) lm->isMod_Dragon = true;
    switch (id.kind) {
    case 0:
        icon->sprite = At(Sprite_NormalItems, c == 0 ? (lm ? lm->RandomItemColor() : 0) : c - 1);
        break;
    case 1:
        special(0);
        break;
    case 2:
        icon->sprite = c == 0 ? At(Sprite_SpecialItems, 6) : At(Sprite_CrossMarchItems, c - 1);
        break;
    case 3:
        icon->sprite = c == 0 ? At(Sprite_SpecialItems, 5) : At(Sprite_FourMarch_RowItems, c - 1);
        break;
    case 4:
        icon->sprite =
            c == 0 ? At(Sprite_SpecialItems, 13) : At(Sprite_FourMarch_ColumnItems, c - 1);
        break;
    default:
        break;
    }
}

bool ItemMachineManager::PassStep() {
    if (isStop) return false;
    // Tested before the decrement, so a release over the quota leaves step as it was.
    if (m_madeThisMove >= kMaxMadePerMove) return false; // the count waits for the next move
    bool made = false;
    if (--step <= 0) {
        if (engine::SkeletonAnimation* sa = m_ItemMachineSa.get(); sa && sa->valid())
            sa->state().SetAnimation(0, "CF", false);
        if (LevelSounds* s = LevelSounds::Instance())
            s->PlayAudio(M_Functions::M_AudioName::Item_Machine_Create);
        // Reloaded before ShowStep, so with maxStep 8 the text goes from 1 straight back to 8 and
        // does not show 0.
        step = maxStep;
        if (engine::Animation* a = m_ItemAnimation.get()) {
            a->CrossFade(ANIM_MOVEOUT, 0.05f);
            engine::Ref<ItemMachineManager> self(this);
            Common_Expand::delayCall(
                this,
                [self] {
                    if (ItemMachineManager* m = self.get())
                        if (engine::Animation* an = m->m_ItemAnimation.get())
                            an->CrossFade(ANIM_MOVEIN, 0.1f);
                },
                0.2f);
        }
        made = true;
        ++m_madeThisMove;
    }
    ShowStep();
    return made;
}

void ItemMachineManager::StopCreate() {
    // PassStep returns on this flag before it reaches ShowStep, so later releases do not overwrite
    // the 'x'.
    isStop = true;
    if (engine::TextMesh* t = Text_Step.get()) t->text = std::string(1, 'x');
}
