/*
 * Polls a flag each frame; once set, it is cleared, the language switched, then one text logged in
 * it.
 */
#include "platform/LanguageTest.h"

#include "engine/Debug.h"
#include "foundation/text/LanguageUtil.h"

void LanguageTest::Update() {
    if (!debug) return;
    debug = false;
    LanguageUtil::instance().SetLanguageType(language);
    engine::Debug::Log("key:" + GetKey());
}

std::string LanguageTest::GetKey() const {
    return LanguageUtil::instance().GetUI(key);
}
