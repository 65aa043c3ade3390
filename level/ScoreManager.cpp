/*
 * Counts combos, reports them to the task manager and turns a long run into a praise object and a
 * voice line. Callers raise the count with addCombos, then evaluateCombos judges the total, which
 * stays as it is until resetCombos. The praise and both star effects go through Make, which uses a
 * template or builds a bare object in its place.
 */
#include "level/ScoreManager.h"

#include "activities/ZQ_TaskManager.h"
#include "board/M_GamePlay.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "level/EvaluateAnim.h"

void ScoreManager::Awake() {
    Instance = this;
}

void ScoreManager::OnDestroy() {
    // The check keeps an old manager, destroyed after a new one woke, from clearing the new one's
    // reference.
    if (Instance.get() == this) Instance.reset();
}

void ScoreManager::addCombos() {
    ++Combos;
    const M_GamePlay* gp = M_GamePlay::Instance.get();
    // Harvest combos still count towards the praise but are not reported to the task.
    if (gp && gp->isHarvest) return;
    ZQ_TaskManager::GetInstance().SetData(ZQ_TaskDataType::Collect_Oneshot_Item_All, Combos);
}

void ScoreManager::evaluateCombos() {
    if (Combos <= 14) return;
    const bool big = Combos >= 20;
    const engine::Vector2 off = M_Functions::GamePosOffset;
    Make(big ? 1 : 0, big ? "Evaluate 1" : "Evaluate 0", engine::Vector2(off.x, off.y + 300.0f),
         engine::Vector3(0, 0, 0));
    if (LevelSounds* sounds = LevelSounds::Instance())
        sounds->PlayAudio(M_Functions::M_AudioName::Voice_Judge, true, "judgeindex",
                          big ? 2.0f : 1.0f);
}

engine::GameObject& ScoreManager::LightingAUIStar(engine::Vector2 m_pos, engine::Vector3 m_rot) {
    return Make(3, "UIStar", m_pos, m_rot);
}

engine::GameObject& ScoreManager::LightingAVictoryStar(engine::Vector2 m_pos,
                                                       engine::Vector3 m_rot) {
    return Make(4, "VictoryStar", m_pos, m_rot);
}

engine::GameObject& ScoreManager::Make(int index, const char* name, engine::Vector2 pos,
                                       engine::Vector3 rot) {
    // The index is not checked here, so it must stay within the array's 0 to 4.
    const engine::Template* t = m_evaluates[static_cast<std::size_t>(index)];
    engine::GameObject& go = t ? engine::Instantiate(*t) : engine::GameObject::Create(name);
    go.transform().SetPosition(engine::Vector3(pos.x, pos.y, 0.0f));
    go.transform().localEulerAngles = rot;
    // Added only when the template did not bring its own, so no object gets two.
    if (!go.GetComponent<EvaluateAnim>()) go.AddComponent<EvaluateAnim>();
    return go;
}
