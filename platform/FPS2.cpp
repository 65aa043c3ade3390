/*
 * Counts updates and refreshes the rate once the interval has passed in real time; until then the
 * label shows 0.00.
 */
#include "platform/FPS2.h"

#include <cstdio>

#include "engine/Time.h"
#include "engine/Ui.h"

void FPS2::Start() {
    f_LastInterval = engine::Time::realtimeSinceStartup();
    i_Frames = 0;
    m_text = gameObject().GetComponent<engine::Text>();
}

void FPS2::Update() {
    ++i_Frames;
    const float now = engine::Time::realtimeSinceStartup();
    if (now > f_LastInterval + f_UpdateInterval) {
        // Divides by the time really elapsed: 30 frames in 0.6 seconds give 50.00.
        f_Fps = static_cast<float>(i_Frames) / (now - f_LastInterval);
        i_Frames = 0;
        f_LastInterval = now;
    }
    if (engine::Text* t = m_text.get()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "FPS:%.2f", static_cast<double>(f_Fps));
        t->text = buf;
    }
}
