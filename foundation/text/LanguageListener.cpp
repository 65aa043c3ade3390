#include "foundation/text/LanguageListener.h"

#include "foundation/text/LanguageUtil.h"

void LanguageListener::Subscribe(std::function<void()> refresh) {
    Unsubscribe();
    LanguageUtil& util = LanguageUtil::instance();
    util_ = &util;
    id_ = util.onLanguageChange.AddListener(std::move(refresh));
}

void LanguageListener::Unsubscribe() {
    // The util may have been replaced since (tests start it afresh): its ids are not ours.
    if (id_ != 0 && LanguageUtil::existing() == util_)
        LanguageUtil::instance().onLanguageChange.RemoveListener(id_);
    id_ = 0;
    util_ = nullptr;
}
