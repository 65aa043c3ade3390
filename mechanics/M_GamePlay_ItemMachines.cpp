// Item machines on the level controller's side: the object a machine releases when its count
// comes round (the refill places it).
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "rules/Collections.h"
#include "engine/Debug.h"
#include "rules/LevelRules.h"
#include "mechanics/ItemId.h"
#include "mechanics/StoneManager.h"

namespace {

// A short template list gives null instead of an out-of-range read; make then returns null, and
// the branches below pass that on to the caller.
const engine::Template* At(const std::vector<const engine::Template*>& v, std::size_t i) {
    return i < v.size() ? v[i] : nullptr;
}

// The element view of a new object, given the board it is made on.
StoneManager& StoneOf(M_GamePlay& board, engine::GameObject& go) {
    StoneManager* s = go.GetComponent<StoneManager>();
    if (!s) s = &go.AddComponent<StoneManager>();
    s->m_gamePlay = &board;
    return *s;
}

} // namespace

// Maps a machine's item code to a new object, or null when the code is unknown or its template is
// missing. Codes from 1000 up are decoded into a candy kind and colour; smaller ones each pick a
// template and, for most, set the stone code through StoneOf. Along the way the level's counters,
// mode flags and lists are brought up to date, so a call has effects beyond the object it returns.
engine::GameObject* M_GamePlay::ItemMachineCreateItem(int newItemID) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return nullptr;
    auto make = [](const engine::Template* t) -> engine::GameObject* {
        return t ? &engine::Instantiate(*t) : nullptr;
    };
    // Null passes straight through, so callers can wrap make without testing its result first.
    auto stone = [this](engine::GameObject* go, int code) {
        if (go) StoneOf(*this, *go).SetStone(code, false);
        return go;
    };
    auto item = [](engine::GameObject* go) {
        return go ? go->GetComponent<ItemManager>() : nullptr;
    };
    // A collectable that counts for a goal slot: the slot's need drops, one more is in play.
    auto collectable = [lm](ItemManager* im, int slot) {
        if (!im) return;
        lm->SpecialNeeds[static_cast<std::size_t>(slot)] -= 1;
        lm->m_specailItemInGame += 1;
        im->m_Color = static_cast<M_ItemColor>(51 + slot);
    };

    if (newItemID >= 1000) {
        const ItemIdInfo id = DecodeItemId(newItemID);
        if (id.what != ItemIdInfo::What::Candy) return nullptr;
        // Colour 0 asks for a random one. Others count from 1 while the index counts from 0, so
        // colour 3 becomes index 2.
        const int colourIndex = id.colour == 0 ? lm->RandomItemColor() : id.colour - 1;
        switch (id.kind) {
        case 0:
            return make(lm->CertainItem(colourIndex));
        case 1:
            return make(At(m_MultyItems, 1));
        case 2: {
            engine::GameObject* go = make(At(m_MultyItems, 3));
            if (ItemManager* im = item(go)) {
                // Back to the colour enum, which is one above the index. The colour has to be set
                // before setSprite is called.
                im->m_Color = static_cast<M_ItemColor>(colourIndex + 1);
                im->setSprite();
            }
            return go;
        }
        // Kind 3 is the row item and any other remaining kind the column item. Both start as a
        // plain candy of the colour; if the changed sprite is missing, the candy's own stays.
        default: {
            engine::GameObject* go = make(lm->CertainItem(colourIndex));
            if (ItemManager* im = item(go)) {
                const bool row = id.kind == 3;
                im->ItemType = row ? M_ItemType::FourMarch_Row : M_ItemType::FourMarch_Column;
                const std::size_t s = row ? 0 : 1;
                if (s < im->m_newSprChange.size() && im->m_newSprChange[s])
                    if (auto* sr = im->m_spriteRenderer.get()) sr->sprite = im->m_newSprChange[s];
            }
            return go;
        }
        }
    }

    switch (newItemID) {
    case 15: {
        engine::GameObject* go = make(At(m_SpecialItems, 0));
        if (ItemManager* im = item(go)) {
            im->setSpecialAnim(static_cast<M_SpecialAnim>(10));
            int slot = 0;
            // The first slot with this goal takes the item; slot stays 0 when none has it.
            for (int k = 0; k < 3; ++k)
                if (lm->m_Collections[static_cast<std::size_t>(k)] == Collections::Specail_P) {
                    slot = k;
                    break;
                }
            collectable(im, slot);
        }
        return go;
    }
    case 22:
    case 23:
    case 24:
        // The three codes share one template and differ only in the code given to SetStone.
        return stone(make(At(m_Blocks, 2)), newItemID);
    case 27: {
        lm->isMod_BombBox = true;
        engine::GameObject* go = make(At(m_Blocks, 4));
        if (ItemManager* im = item(go)) im->SetBombBox(lm->BombStepInLevel, false);
        stone(go, 27);
        // Counted only when an object was really made, unlike the mode flag above, which is set
        // either way.
        if (go) lm->BombsInLevel += 1;
        return go;
    }
    case 35:
        engine::Debug::Log("生成随机元件");
        return stone(make(At(m_SpecialItems, 3)), 35);
    case 39: {
        engine::GameObject* go = make(At(m_SpecialItems, 7));
        if (ItemManager* im = item(go)) {
            CookieClowns.push_back(engine::Ref<ItemManager>(im));
            const auto& goals = lm->m_Collections;
            // Slot 0 is tried first, then 2; slot 1 is what remains, so it is also the answer when
            // no goal matches.
            const int slot = goals[0] == Collections::CookieClown   ? 0
                             : goals[2] == Collections::CookieClown ? 2
                                                                    : 1;
            collectable(im, slot);
        }
        return go;
    }
    case 68:
        engine::Debug::Log("生成新鸡蛋");
        return make(At(m_SpecialItems, 10));
    case 69:
        return stone(make(At(m_SpecialItems, 11)), 69);
    case 71:
        return stone(make(At(m_SpecialItems, 12)), 71);
    case 76:
    case 77: {
        engine::GameObject* go = stone(make(At(m_SpecialItems, 14)), newItemID);
        if (ItemManager* im = item(go)) {
            // Set after SetStone, so the type is the machine's code, 76 or 77, whatever the
            // template held.
            im->ItemType = static_cast<M_ItemType>(newItemID);
            if (auto* s = go->GetComponent<StoneManager>())
                GemBoxs.push_back(engine::Ref<StoneManager>(s));
            lm->isMod_GemBox = true;
        }
        return go;
    }
    case 80:
        return stone(make(At(m_SpecialItems, 17)), 80);
    case 98: {
        engine::GameObject* go = stone(make(At(m_SpecialItems, 20)), 98);
        // The mode is switched on only once the object exists.
        if (go) lm->isMod_CocoField = true;
        return go;
    }
    default:
        // Six codes map to consecutive templates: 54 takes m_Blocks[5] and 59 takes m_Blocks[10].
        if (newItemID >= 54 && newItemID <= 59)
            return stone(make(At(m_Blocks, static_cast<std::size_t>(newItemID - 49))), newItemID);
        return nullptr;
    }
}
