#pragma once

// The Java methods the SDK agent calls on the current activity.
struct ZQ_SDKJavaMethod {
    static constexpr const char* IAP_AddIapItems = "AddIapItems";
    static constexpr const char* IAP_IapBuy = "IapBuy";
    static constexpr const char* SDK_InitSDK = "InitSDK";
    static constexpr const char* SDK_SetDebugEnable = "SetDebugEnable";
    static constexpr const char* Android_Quit = "quitGame";
    static constexpr const char* IAP_ConsumeDetails = "ConsumeDetails";
};
