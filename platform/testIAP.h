#pragma once

// The purchase test screen's component: hands its product lists to the Java library and
// buys them one after the other, a product per click.

#include <string>
#include <vector>

#include "engine/Object.h"

class testIAP : public engine::Component {
public:
    // Editor data: the product ids of the test screen.
    std::vector<std::string> SKU_consumes, SKU_noconsumes, SKU_subscribes;
    int index = 0;
    std::vector<std::string> sku_list;

    void Start() override;
    // Buys the next product in turn.
    void OnClick();
    // A message from the Java side.
    void JavaCall(const std::string& text);
};
