/*
 * Gives the game's code one name for each store product id, and a lookup from an id to its
 * analytics data. The id text is the key throughout: purchases are started with it, the store's
 * answers are matched against it and Find compares it whole. Ids and table rows therefore have to
 * change together, or a product falls back to price 0 and cart type "cart".
 */
#pragma once

// Store product ids by name, with the analytics price (US cents) and cart type of each.

#include <string>
#include <string_view>

// Ids start with one of two prefixes, "com.vizorezevi.fizzlepop." or "com.fizzlepop.free.".
// ZQ_SDKAgent::GetIapProductName strips exactly these two, so an id with a third prefix would keep
// it in its short name.
struct ZQ_IAP_Products {
    static constexpr const char* consumes_coin100 = "com.vizorezevi.fizzlepop.coin100";
    static constexpr const char* consumes_coin550 = "com.vizorezevi.fizzlepop.coin550";
    static constexpr const char* consumes_coin1200 = "com.vizorezevi.fizzlepop.coin1200";
    // The id ends in "coins320" while the table's cart type is "coin320", so the short product
    // name and the cart type differ for this product.
    static constexpr const char* consumes_coin320 = "com.fizzlepop.free.coins320";
    static constexpr const char* consumes_packbeginners = "com.fizzlepop.free.beginnerspack";
    static constexpr const char* consumes_packsweet = "com.fizzlepop.free.sweetpack";
    static constexpr const char* consumes_packgiant = "com.fizzlepop.free.giantpack";
    static constexpr const char* consumes_package1 = "com.vizorezevi.fizzlepop.package1";
    static constexpr const char* consumes_package4 = "com.fizzlepop.free.package4";
    static constexpr const char* consumes_package5 = "com.fizzlepop.free.package5";
    static constexpr const char* consumes_package6 = "com.fizzlepop.free.package6";
    static constexpr const char* consumes_piggy = "com.fizzlepop.free.goldenpiggy";
    static constexpr const char* consumes_coin500 = "com.fizzlepop.free.coin500";
    static constexpr const char* consumes_coin1000 = "com.fizzlepop.free.coin1000";
    static constexpr const char* consumes_life3h = "com.fizzlepop.free.life3h";
    static constexpr const char* consumes_life12h = "com.fizzlepop.free.life12h";
    static constexpr const char* consumes_revive1st = "com.fizzlepop.free.revive1st";
    static constexpr const char* consumes_revive2st = "com.fizzlepop.free.revive2nd";
    static constexpr const char* consumes_revive3st = "com.fizzlepop.free.revive3rd";
    static constexpr const char* consumes_coin111 = "com.fizzlepop.free.coin111";
    static constexpr const char* consumes_coin140 = "com.fizzlepop.free.coin140";
    static constexpr const char* consumes_coin600 = "com.fizzlepop.free.coin600";
    static constexpr const char* consumes_novice = "com.fizzlepop.free.novice";
    static constexpr const char* consumes_weekly = "com.fizzlepop.free.weekly";
    static constexpr const char* consumes_hearthalfh = "com.fizzlepop.free.hearthalfh";
    static constexpr const char* consumes_itempack1 = "com.fizzlepop.free.itempack1";
    static constexpr const char* consumes_itempack2 = "com.fizzlepop.free.itempack2";
    static constexpr const char* consumes_itempack3 = "com.fizzlepop.free.itempack3";
    // The ".hw" ending is part of the id; the short product name keeps its letters and loses the
    // dot, "skinsummerredhw".
    static constexpr const char* consumes_summerred = "com.fizzlepop.free.skinsummerred.hw";
    static constexpr const char* consumes_summergreen = "com.fizzlepop.free.skinsummergreen.hw";
    static constexpr const char* consumes_summerblue = "com.fizzlepop.free.skinsummerblue.hw";
    static constexpr const char* consumes_summerorange = "com.fizzlepop.free.skinsummerorange.hw";
    // ZQ_Channel searches the consumables list for this same text, held there as its own constant,
    // so the two must stay equal.
    static constexpr const char* consumes_summerviolet = "com.fizzlepop.free.skinsummerviolet.hw";
    static constexpr const char* consumes_summeryellow = "com.fizzlepop.free.skinsummeryellow.hw";
    static constexpr const char* noconsumes_noads = "com.vizorezevi.fizzlepop.noads";
    static constexpr const char* subscribes_vip199 = "com.fizzlepop.free.vip.week";
    static constexpr const char* subscribes_vip499 = "com.fizzlepop.free.vip.week499";
    // The violet pack as sold on the "hw_plinket" channel. It has its own table row with the price
    // and cart type of the default violet pack, so analytics counts both ids alike.
    static constexpr const char* consumes_summerviolet_plinket_use =
        "com.fizzlepop.free.skinsummerviolet1.hw";

    // Holds views, not copies: a row from the table refers to string literals, while a row for an
    // unknown id refers to the text passed to Find.
    struct Entry {
        std::string_view id;
        int price; // US cents, the analytics amount
        std::string_view cartType;
    };
    // The product's row; an id not in the table: price 0, cart type "cart".
    static Entry Find(std::string_view productId);
    // The price as a display text for a store that has none of its own ("$4.99"); empty for a
    // product whose analytics amount is 0.
    static std::string DefaultDisplayPrice(std::string_view productId);
};
