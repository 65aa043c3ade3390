#pragma once

// The in-level top bar: the part the level file reader writes at the level start (goal
// slots, star marks, maximum score, the college skills). Stand-in state until the top bar
// itself is built; the top bar keeps these names.

#include "collect/Collections.h"
#include "collect/M_CollegeSkill.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <array>

class UIHeadManager : public engine::Component {
public:
    std::array<Collections, 3> m_Collections{Collections::NoCollection, Collections::NoCollection,
                                             Collections::NoCollection};
    // Goal slots 1..3 at index 0..2.
    std::array<int, 3> conditionIcons{-1, -1, -1};
    std::array<int, 3> needCounts{0, 0, 0};
    std::array<int, 3> ownCounts{0, 0, 0};
    std::array<bool, 3> conditionShown{true, true, true};
    int ConditionCount = 3;
    std::array<float, 3> starPos{0.0f, 0.0f, 1.0f};
    int m_maxScore = 0;
    int m_skillCount = 0;
    int shownStep = 0;
    int rateRefreshes = 0;
    M_CollegeSkill shownSkill;
    M_CollegeSkill shownNextSkill;
    bool collectionsPosSet = false;

    // Sets up goal slot `index` (1..3) with goal icon `icon` (an index of the level's goal
    // images), scale, rotation and counts.
    void ResetCondition(int index, int icon, engine::Vector2 scale, float rotation, int NeedsCount,
                        int OwnsCount) {
        if (index < 1 || index > 3) return;
        const auto i = static_cast<std::size_t>(index - 1);
        conditionIcons[i] = icon;
        needCounts[i] = NeedsCount;
        ownCounts[i] = OwnsCount;
    }
    // Hides goal slots n to 3.
    void hideCondition(int n) {
        for (int s = n; s <= 3; ++s)
            if (s >= 1) conditionShown[static_cast<std::size_t>(s - 1)] = false;
        if (n - 1 < ConditionCount) ConditionCount = n - 1 < 0 ? 0 : n - 1;
    }
    void setStars(const std::array<float, 3>& marks) { starPos = marks; }
    void setMaxScore(int count) { m_maxScore = count; }
    void RefreshRate() { ++rateRefreshes; }
    void changeStep(int step) { shownStep = step < 0 ? 0 : step; }
    void SetCollegeSkill(const M_CollegeSkill& skill, const M_CollegeSkill& next) {
        shownSkill = skill;
        shownNextSkill = next;
    }
    void SetCollectionsPos(bool isMod_CollegeSkill) { collectionsPosSet = true; }
};
