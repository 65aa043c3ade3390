/*
 * Answers what analytics should report for a store product, and what price text to show where a
 * store quotes none. Both lookups go through one constant table searched by id, and an unlisted id
 * gets a neutral row instead of an error.
 */
#include "platform/ZQ_IAP_Products.h"

#include <array>
#include <cstdio>

namespace {

using P = ZQ_IAP_Products;
// The array size is written out: a new product needs the count raised too, as one row too many
// does not compile and one too few leaves a blank entry at the end. Row order matters only for a
// repeated id, where the first row wins.
constexpr std::array<P::Entry, 38> kTable{{
    {P::consumes_coin100, 99, "coin100"},
    {P::consumes_coin550, 499, "coin550"},
    {P::consumes_coin1200, 999, "coin1200"},
    {P::consumes_coin320, 299, "coin320"},
    {P::consumes_packbeginners, 299, "beginner"},
    {P::consumes_packsweet, 499, "sweet"},
    {P::consumes_packgiant, 999, "gaint"},
    {P::consumes_package1, 99, "package1"},
    {P::consumes_package4, 1999, "package4"},
    {P::consumes_package5, 4999, "package5"},
    {P::consumes_package6, 9999, "package6"},
    {P::consumes_piggy, 0, "goldenpiggy"},
    {P::consumes_coin500, 399, "coin500"},
    {P::consumes_coin1000, 599, "coin1000"},
    {P::consumes_life3h, 199, "life3h"},
    {P::consumes_life12h, 499, "life12h"},
    {P::consumes_revive1st, 99, "revive1st"},
    {P::consumes_revive2st, 199, "revive2st"},
    {P::consumes_revive3st, 299, "revive3st"},
    {P::consumes_coin111, 99, "coin111"},
    {P::consumes_coin140, 99, "coin140"},
    {P::consumes_coin600, 299, "coin600"},
    {P::consumes_novice, 199, "novice"},
    {P::consumes_weekly, 499, "weekly"},
    {P::consumes_hearthalfh, 99, "hearthalfh"},
    {P::consumes_itempack1, 399, "itempack_hammer"},
    {P::consumes_itempack2, 699, "itempack_rocket"},
    {P::consumes_itempack3, 999, "itempack_magiccap"},
    {P::consumes_summerred, 699, "skinpack_summerred"},
    {P::consumes_summergreen, 699, "skinpack_summergreen"},
    {P::consumes_summerblue, 699, "skinpack_summerblue"},
    {P::consumes_summerorange, 699, "skinpack_summerorange"},
    {P::consumes_summerviolet, 699, "skinpack_summerviolet"},
    {P::consumes_summeryellow, 699, "skinpack_summeryellow"},
    {P::noconsumes_noads, 199, "noads"},
    {P::subscribes_vip199, 0, "vipweek"},
    {P::subscribes_vip499, 0, "vipweek499"},
    {P::consumes_summerviolet_plinket_use, 699, "skinpack_summerviolet"},
}};

} // namespace

ZQ_IAP_Products::Entry ZQ_IAP_Products::Find(std::string_view productId) {
    for (const Entry& e : kTable)
        if (e.id == productId) return e;
    // The returned id is a view of the caller's text, not of the table, so that text must outlive
    // the Entry.
    return {productId, 0, "cart"};
}

std::string ZQ_IAP_Products::DefaultDisplayPrice(std::string_view productId) {
    // 499 cents gives 4 and 99, so "$4.99"; %02d keeps the zero in an amount such as 1205,
    // "$12.05". An unknown id has price 0 and so yields an empty text.
    const int cents = Find(productId).price;
    if (cents <= 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "$%d.%02d", cents / 100, cents % 100);
    return text;
}
