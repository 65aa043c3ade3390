#pragma once
// The item id with which derive boxes and item machines name what they create:
// 0 nothing (a fault of the level's list); 1..999 an element cell code; 1000 and above a candy,
// n = id mod 1000, kind n / 10 and colour digit n % 10 (0: a colour drawn by the level's rates).

struct ItemIdInfo {
    enum class What { Invalid, Element, Candy, Nothing };
    What what = What::Invalid;
    int elementCode = 0; // What::Element: the cell code to build
    int kind = 0;        // What::Candy: 0 plain, 1 five-match, 2 cross, 3 row, 4 column special
    int colour = 0;      // What::Candy: 1..; 0 for a colour drawn by the level's rates
};

inline ItemIdInfo DecodeItemId(int id) {
    ItemIdInfo r;
    if (id <= 0) return r;
    if (id < 1000) {
        r.what = ItemIdInfo::What::Element;
        r.elementCode = id;
        return r;
    }
    const int n = id % 1000;
    r.kind = n / 10;
    r.colour = n % 10;
    r.what = r.kind <= 4 ? ItemIdInfo::What::Candy : ItemIdInfo::What::Nothing;
    return r;
}
