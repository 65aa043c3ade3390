/*
 * Builds the text of a random level from one seed, for the tests that play it. Generate makes a
 * Generator whose Make draws element after element into 9x9 layers held as members, while header
 * lines and candidate goals gather in local lists. Elements of the main layer claim cells in
 * taken_, so what is drawn earlier keeps its place and later ones go around it or are dropped.
 * Goals are chosen only after the elements have added their codes to the pool. The text is put
 * together last: header lines, then the main board, then a section for each layer in use.
 */
#pragma once
// Test-only generator of valid level files: one seed gives one level text. The header
// lines, goals, limits and rates are drawn at random within the file format's rules; the
// board mixes the elements the board knows, each placed where its form allows (multi-cell
// pieces inside the board, portals in pairs above their exits, belts with one entry).
// Each draw is a statement or a declarator of its own: C++ leaves open in which order a call's
// arguments (or the operands of a +) are worked out, so two draws in one expression would
// give other levels under another compiler. The order kept is the one GCC took.
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace levelgen {

struct Level {
    std::string text;
    std::vector<std::string> features; // what the level mixes, for failure messages
};

// Every draw takes from the one engine, so a draw that is added, removed or moved changes
// everything drawn after it for the same seed. A seed quoted in a test failure replays its level
// only while the sequence of draws stays the same.
class Generator {
public:
    // Unsigned arithmetic wraps, and the multiplier is odd, so with 32-bit unsigned different
    // seeds start the engine differently while neighbouring seeds land far apart.
    explicit Generator(unsigned seed) : rng_(seed * 2654435761u + 17u) {}

    // Runs once per Generator: Generate constructs a new one for each level, so param_ and
    // gumHead_ start out empty and are not cleared here.
    Level Make() {
        // 1 is the value of a cell no element has changed. gum_ starts at 0 instead, because
        // outside the gum chain its section holds zeros.
        up_.fill(1);
        down_.fill(1);
        top_.fill(1);
        taken_.fill(false);
        gum_.fill(0);
        Level lv;
        std::vector<std::string> head;
        // Repeated entries are weights: mode 1 comes up four times in seven. Mode 3 is not in the
        // list, since it is set only by the boss branch, which also needs its own cells and header
        // line.
        const int mode = Pick({0, 1, 1, 1, 1, 2, 4});
        // Has to stay the first header line: the boss branch overwrites head[0] and inserts its
        // own line right behind it.
        head.push_back("GM " + std::to_string(mode));
        if (Chance(20)) {
            head.push_back("LMT 1/" + std::to_string(Int(20, 90)));
            lv.features.push_back("timed");
        } else {
            head.push_back("LMT 0/" + std::to_string(Int(3, 40)));
        }
        // The three scores never fall: the second may equal the first, the third is at least one
        // higher. The lowest possible line is "SSC 100/100/101".
        const int s1 = Int(100, 4000), s2 = s1 + Int(0, 4000), s3 = s2 + Int(1, 4000);
        head.push_back("SSC " + std::to_string(s1) + "/" + std::to_string(s2) + "/" +
                       std::to_string(s3));

        // Colour rates: four to six colours of like weights (with fewer colours, or one colour
        // of half the weight, almost every refill matches again and one move cascades for
        // minutes), dragon entries rarely.
        std::array<int, 9> rates{};
        const int colours = Int(4, 6);
        std::vector<int> idx = {0, 1, 2, 3, 4, 5};
        // After the shuffle the first `colours` entries of idx are the level's colours. The goal
        // pool and the extend area rely on this order further down.
        std::shuffle(idx.begin(), idx.end(), rng_);
        for (int i = 0; i < colours; ++i)
            rates[static_cast<size_t>(idx[static_cast<size_t>(i)])] = Int(15, 25);
        if (Chance(10)) rates[6] = Int(1, 10);
        if (Chance(10)) {
            rates[7] = Int(1, 5);
            lv.features.push_back("dragon");
        }
        // Nine rates are written whatever was drawn, with 0 for an entry left out. Four colours at
        // indices 0, 2, 3 and 5 could give "ITR 20/0/18/25/0/15/0/0/0".
        std::string itr = "ITR ";
        for (size_t i = 0; i < 9; ++i)
            itr += (i ? "/" : "") + std::to_string(rates[i]);

        std::vector<std::string> extra; // element header lines
        // Codes 1 to 6 go in once and the level's own colours a second time, which doubles their
        // chance. With four colours the pool starts with ten entries, two for each drawn colour
        // and one for each other. Elements add their codes below, and an element drawn twice adds
        // its code twice.
        std::vector<int> goalPool = {1, 2, 3, 4, 5, 6};
        for (int i = 0; i < colours; ++i)
            goalPool.push_back(idx[static_cast<size_t>(i)] + 1);

        // Holes.
        if (Chance(40)) {
            lv.features.push_back("holes");
            const int n = Int(1, 10);
            for (int i = 0; i < n; ++i) {
                const int x = Int(0, 8), y = Int(0, 8);
                // The comma keeps both assignments under the if. A cell drawn twice is passed
                // over, so there may be fewer holes than n.
                if (!taken_[I(x, y)]) up_[I(x, y)] = 0, taken_[I(x, y)] = true;
            }
        }
        // Single-cell elements of the main layer, with their goal codes.
        struct Single {
            std::vector<int> codes;
            // 0 means the element adds nothing to the goal pool.
            int goal;
            const char* name;
        };
        static const std::vector<Single> singles = {
            {{2, 3, 4}, 16, "chocolate"},
            {{22, 23, 24}, 13, "book"},
            {{54, 55, 56, 57, 58, 59}, 54, "colour book"},
            {{61, 62, 63, 64, 65, 66}, 61, "colour stone"},
            {{26}, 67, "santa gift"},
            {{27}, 0, "bomb box"},
            {{35}, 0, "derive box"},
            {{37}, 37, "pearl shell"},
            {{40}, 14, "hen"},
            {{44}, 44, "ice cream"},
            {{68}, 68, "bird egg"},
            {{69}, 69, "doughnut"},
            {{70}, 70, "jelly"},
            {{71}, 71, "cookie maker"},
            {{76, 77}, 76, "gem box"},
            {{80}, 80, "pudding"},
            {{83}, 0, "chemical bottle"},
            {{84}, 84, "lamp"},
            {{15}, 10, "special item"},
            {{39}, 39, "clown"},
            {{98}, 98, "yellow flower"},
            {{28, 67, 72, 14}, 0, "open codes"},
        };
        const int kinds = Int(0, 4);
        for (int k = 0; k < kinds; ++k) {
            const Single& s = singles[static_cast<size_t>(Int(0, int(singles.size()) - 1))];
            // Names the kind that was drawn. Its cells are tried afterwards, so the list can name
            // a kind that found no free cell, or the same kind twice.
            lv.features.push_back(s.name);
            if (s.goal) goalPool.push_back(s.goal);
            const int n = Int(1, 8);
            for (int i = 0; i < n; ++i) {
                const int x = Int(0, 8), y = Int(0, 8);
                // Skips before the code is drawn, so a taken cell uses up two draws and a free one
                // three.
                if (taken_[I(x, y)]) continue;
                up_[I(x, y)] = s.codes[static_cast<size_t>(Int(0, int(s.codes.size()) - 1))];
                taken_[I(x, y)] = true;
            }
        }
        // Multi-cell pieces: 2x2 plates and wheels, ice bears, dogs (two cells wide).
        if (Chance(30)) {
            struct Piece {
                // w and h count cells from the piece's lowest column and lowest row, the corner
                // that carries the code.
                int code, w, h, goal;
                const char* name;
            };
            static const std::vector<Piece> pieces = {
                {34, 2, 2, 34, "colour wheel"}, {38, 2, 2, 38, "macaroon"},
                {73, 2, 3, 73, "big bear"},     {74, 2, 1, 73, "row bear"},
                {75, 1, 2, 73, "column bear"},  {36, 2, 1, 36, "dog"},
            };
            const Piece& p = pieces[static_cast<size_t>(Int(0, int(pieces.size()) - 1))];
            lv.features.push_back(p.name);
            goalPool.push_back(p.goal);
            const int n = Int(1, 3);
            for (int i = 0; i < n; ++i) {
                // The ranges keep the whole piece on the board: the 2x3 big bear gets x from 0 to
                // 7 and y from 0 to 6, so its top row is at most 8.
                const int x = Int(0, 9 - p.w), y = Int(0, 9 - p.h);
                if (!Free(x, y, p.w, p.h)) continue;
                for (int dx = 0; dx < p.w; ++dx)
                    for (int dy = 0; dy < p.h; ++dy)
                        taken_[I(x + dx, y + dy)] = true;
                // Only the corner cell gets the code. The others keep 1 in up_ and are held by
                // taken_ alone, which stops later elements from being put on them.
                up_[I(x, y)] = p.code;
            }
        }
        // Push rockets: defined by a push line, placed on the bottom row.
        if (Chance(12)) {
            lv.features.push_back("push rocket");
            const int x = Int(0, 8);
            if (!taken_[I(x, 0)]) {
                // Added only once the cell is known to be free, so the line and the rocket appear
                // together or not at all.
                extra.push_back("PUSH 1/1/" + std::to_string(Int(1, 10)));
                up_[I(x, 0)] = 201 + Int(0, 5);
                param_[I(x, 0)] = "1";
                taken_[I(x, 0)] = true;
            }
        }
        // Gopher holes.
        if (Chance(10)) {
            lv.features.push_back("gopher");
            const int depth = Int(2, 4), count = Int(1, 3);
            extra.push_back("GOPHERCANDY " + std::to_string(count) + "/" + std::to_string(depth) +
                            "/1");
            goalPool.push_back(100);
            for (int i = 0; i < 2; ++i) {
                const int x = Int(0, 8), y = Int(0, 8);
                if (!taken_[I(x, y)]) up_[I(x, y)] = 210 + Int(0, 1), taken_[I(x, y)] = true;
            }
        }
        // Gum roll: a short chain to the right along one row.
        if (Chance(10)) {
            // The start is at most 5 and the length at most 4, so the chain ends at column 8 at
            // the furthest.
            const int y = Int(0, 8), x0 = Int(0, 5), len = Int(2, 4);
            if (Free(x0, y, len, 1)) {
                lv.features.push_back("gum");
                goalPool.push_back(79);
                // Kept apart from the header lines because it heads a 9x9 section of its own,
                // written at the very end.
                gumHead_ = "TATAGUM " + std::to_string(x0) + "/" + std::to_string(y);
                for (int i = 0; i < len; ++i) {
                    up_[I(x0 + i, y)] = 79;
                    taken_[I(x0 + i, y)] = true;
                    // 4 marks a cell with another to its right, 5 the last one: three cells from
                    // column 2 are written as 4 4 5 in columns 2, 3 and 4.
                    gum_[I(x0 + i, y)] = i + 1 < len ? 4 : 5;
                }
            }
        }
        // Flower string: a vertical string from its head down.
        if (Chance(10)) {
            // The head is at row 3 or higher and the string at most four long, so the tail stays
            // on the board: 3 - 4 + 1 = 0.
            const int x = Int(0, 8), y0 = Int(3, 8), len = Int(2, 4);
            if (Free(x, y0 - len + 1, 1, len)) {
                lv.features.push_back("flower string");
                goalPool.push_back(48);
                extra.push_back("FLOWERSTRING " + std::to_string(x) + "/" + std::to_string(y0));
                for (int i = 0; i < len; ++i) {
                    const int y = y0 - i;
                    up_[I(x, y)] = 45 + Int(0, 2);
                    // The head gets 2, the tail 1 and any cell between them 5. Three cells from
                    // row 8 down carry _2, _5 and _1; two cells carry only _2 and _1.
                    param_[I(x, y)] = i == 0 ? "2" : i + 1 < len ? "5" : "1";
                    taken_[I(x, y)] = true;
                }
            }
        }
        // Coco field: a 3x3 field with its centre flower.
        if (Chance(8)) {
            const int x0 = Int(0, 6), y0 = Int(0, 6);
            if (Free(x0, y0, 3, 3)) {
                lv.features.push_back("coco field");
                goalPool.push_back(99);
                extra.push_back("COCOFIELD 5/3/2");
                extra.push_back("YELLOWFL 0.05");
                for (int dx = 0; dx < 3; ++dx)
                    for (int dy = 0; dy < 3; ++dy) {
                        up_[I(x0 + dx, y0 + dy)] = 99;
                        param_[I(x0 + dx, y0 + dy)] = dx == 1 && dy == 1 ? "11" : "10";
                        taken_[I(x0 + dx, y0 + dy)] = true;
                    }
            }
        }
        // Extend area: hidden cells opened by a bomb.
        if (Chance(8)) {
            const int x0 = Int(0, 6), y0 = Int(0, 6);
            if (Free(x0, y0, 3, 2)) {
                lv.features.push_back("extend");
                // idx[0] is the first colour after the shuffle and so always one with a rate; the
                // + 1 turns the index into a code from 1 to 6. The position named is the middle
                // column of the area's lower row.
                extra.push_back("EXTEND " + std::to_string(x0 + 1) + "/" + std::to_string(y0) +
                                "/" + std::to_string(idx[0] + 1) + "/" +
                                std::to_string(Int(1, 12)));
                for (int dx = 0; dx < 3; ++dx)
                    for (int dy = 0; dy < 2; ++dy) {
                        up_[I(x0 + dx, y0 + dy)] = 101;
                        param_[I(x0 + dx, y0 + dy)] = "1";
                        taken_[I(x0 + dx, y0 + dy)] = true;
                    }
            }
        }
        // Pending rows under clouds (the top rows).
        if (Chance(8) && mode != 4) {
            lv.features.push_back("pending");
            const int rows = Int(1, 3);
            // All rows or none: a single taken cell in them drops the element. With two rows, rows
            // 7 and 8 must be wholly free.
            bool free = true;
            for (int y = 9 - rows; y <= 8; ++y)
                free = free && Free(0, y, 9, 1);
            if (free) {
                extra.push_back("PEND 1/0/0/1/7/4/7/7/7");
                for (int y = 9 - rows; y <= 8; ++y)
                    for (int x = 0; x < 9; ++x)
                        up_[I(x, y)] = 101, taken_[I(x, y)] = true;
            }
        }
        // Boss mode.
        bool boss = false;
        // The boss has a fixed place, columns 3 to 5 of the top three rows, so anything already
        // standing there rules it out. The flag is acted on once the goals are written.
        if (Chance(5) && Free(3, 6, 3, 3)) {
            boss = true;
            lv.features.push_back("boss");
            for (int dx = 0; dx < 3; ++dx)
                for (int dy = 0; dy < 3; ++dy)
                    up_[I(3 + dx, 6 + dy)] = 12, taken_[I(3 + dx, 6 + dy)] = true;
        }
        // Item machines on free cells.
        if (Chance(10)) {
            lv.features.push_back("item machine");
            const int x = Int(0, 8), y = Int(1, 8);
            static const int items[] = {1010, 1020, 1030, 1040, 22, 80, 2, 1000};
            // The index range has to follow the length of items, which holds eight entries.
            const int rate = Int(1, 4), item = items[Int(0, 7)];
            extra.push_back("MOD_IM " + std::to_string(item) + "/" + std::to_string(rate) + "/" +
                            std::to_string(x) + "/" + std::to_string(y));
        }
        // Derive boxes and drop rates.
        if (Chance(10)) {
            lv.features.push_back("drops");
            extra.push_back("DERIVE 0.03/22/5/1030/2/1040/2");
            if (Chance(50)) extra.push_back("EGG 0.02");
            if (Chance(50)) extra.push_back("DOUGHNUT 0.02");
            if (Chance(50)) extra.push_back("COOKIEMK 0.02");
        }
        if (Chance(8)) {
            // Drawn in the reverse of the order they are written in: step first here, count first
            // in the line. Swapping the two declarators changes the level a seed gives.
            const int step = Int(1, 4), count = Int(3, 12);
            extra.push_back("BOMB 1/" + std::to_string(count) + "/" + std::to_string(step));
            lv.features.push_back("bomb line");
        }
        if (Chance(8)) {
            const int rise = Int(1, 5), count = Int(1, 3);
            extra.push_back("PC " + std::to_string(count) + "/5/" + std::to_string(rise));
            goalPool.push_back(67);
            lv.features.push_back("magic bottles");
        }
        if (Chance(5)) extra.push_back("GUIDE 1/0/Line up three");

        // Floors: ice, cookie, grass, scorched, jam, pudding machine, bone floors.
        bool hasDown = false;
        if (Chance(40)) {
            hasDown = true;
            static const std::vector<std::vector<int>> floors = {
                {5, 6, 7, 18}, {30, 31, 32}, {29}, {51}, {350, 351, 352, 353}, {81}, {89, 90}};
            // Runs parallel to floors, 0 meaning no goal: the second family (30, 31, 32) adds goal
            // 15. A new family needs its entry at the same position.
            static const int floorGoal[] = {0, 15, 0, 0, 101, 80, 91};
            const int f = Int(0, int(floors.size()) - 1);
            lv.features.push_back("floor " + std::to_string(floors[static_cast<size_t>(f)][0]));
            if (floorGoal[f]) goalPool.push_back(floorGoal[f]);
            const int n = Int(1, 20);
            for (int i = 0; i < n; ++i) {
                const auto& fl = floors[static_cast<size_t>(f)];
                const int code = fl[static_cast<size_t>(Int(0, int(fl.size()) - 1))];
                // The row is drawn before the column here, unlike for the main layer. Floors lie
                // in a layer of their own, so taken_ is not asked, and a cell drawn twice keeps
                // the later code.
                const int y = Int(0, 8), x = Int(0, 8);
                down_[I(x, y)] = code;
            }
        }
        // Locks.
        bool hasTop = false;
        if (Chance(30)) {
            hasTop = true;
            lv.features.push_back("locks");
            const int n = Int(1, 12);
            for (int i = 0; i < n; ++i) {
                const int code = Pick({8, 9, 10, 88});
                const int y = Int(0, 8), x = Int(0, 8);
                top_[I(x, y)] = code;
            }
        }
        // Portals: an entrance above its exit in one column, the cells between are holes.
        std::vector<std::array<int, 3>> doors; // x, yIn, yOut
        if (Chance(15)) {
            const int pairs = Int(1, 3);
            for (int p = 0; p < pairs; ++p) {
                // yOut is drawn below yIn, so the entrance is always the higher end.
                const int x = Int(0, 8), yIn = Int(2, 8), yOut = Int(0, yIn - 1);
                bool ok = true;
                for (const auto& d : doors)
                    ok = ok && d[0] != x;
                // The whole stretch from exit to entrance has to be free, ends included; otherwise
                // the pair is dropped and the level has fewer pairs.
                for (int y = yOut; y <= yIn && ok; ++y)
                    ok = !taken_[I(x, y)];
                if (!ok) continue;
                // For an entrance in row 6 and an exit in row 2, rows 3 to 5 become holes. When
                // the two are neighbours, nothing lies between them and no hole is made.
                for (int y = yOut + 1; y < yIn; ++y)
                    up_[I(x, y)] = 0, taken_[I(x, y)] = true;
                taken_[I(x, yIn)] = taken_[I(x, yOut)] = true;
                doors.push_back({x, yIn, yOut});
            }
            if (!doors.empty()) lv.features.push_back("portals");
        }
        // Belt: one row carried to the right or to the left.
        int beltRow = -1;
        bool beltRight = true;
        if (Chance(10)) {
            beltRow = Int(0, 8);
            beltRight = Chance(50);
            lv.features.push_back("belt");
        }
        // Cross walls: a few wall corners.
        std::vector<std::string> cross;
        if (Chance(12)) {
            lv.features.push_back("cross walls");
            // Ten by ten values, because a 9x9 board has ten lines of corners each way.
            std::array<int, 100> c{};
            const int n = Int(1, 8);
            for (int i = 0; i < n; ++i)
                c[static_cast<size_t>(Int(0, 99))] = Int(1, 21);
            for (int r = 0; r < 10; ++r) {
                std::string row;
                for (int k = 0; k < 10; ++k)
                    row += (k ? " " : "") + std::to_string(c[static_cast<size_t>(r * 10 + k)]);
                cross.push_back(row);
            }
        }

        // Goals: one to three slots.
        const int goals = Int(1, 3);
        std::vector<int> used;
        for (int g = 1; g <= goals; ++g) {
            int code = goalPool[static_cast<size_t>(Int(0, int(goalPool.size()) - 1))];
            // A repeated code is dropped, and slots are numbered by the codes kept, so the numbers
            // have no gap: draws of 5, 5 and 12 give CIN1 for 5 and CIN2 for 12. The first draw is
            // always kept, so each level has a goal.
            if (std::find(used.begin(), used.end(), code) != used.end()) continue;
            used.push_back(code);
            head.push_back("CIN" + std::to_string(int(used.size())) + " " + std::to_string(code) +
                           "/" + std::to_string(Int(1, 30)) + "/0");
        }
        // Here the mode is tested first, so the other modes use up no draw. The key goal takes the
        // slot after the last one used, with 3 as the highest: one goal before it makes it CIN2.
        if (mode == 4 && Chance(50)) {
            // Key bears on frozen floors: counts at the level start.
            head.push_back("CIN" +
                           std::to_string(int(used.size()) + 1 > 3 ? 3 : int(used.size()) + 1) +
                           " 9/0/" + std::to_string(Int(1, 2)));
            // The floor branch may not have run, and without this flag the floors set below would
            // never be written.
            hasDown = true;
            for (int i = 0; i < 6; ++i) {
                const int y = Int(2, 6), x = Int(2, 6);
                down_[I(x, y)] = 5;
            }
            lv.features.push_back("keys");
        }
        if (boss) {
            // Replaces the mode drawn at the start, which relies on the GM line being first in
            // head.
            head[0] = "GM 3";
            head.insert(head.begin() + 1, "BOSS 0/" + std::to_string(Int(50, 400)) + "/50/3");
        }
        head.push_back(itr);
        for (auto& e : extra)
            head.push_back(e);

        std::string t;
        for (auto& h : head)
            t += h + "\n";
        t += "MATRIX_UP\n";
        // Row 8 is the top of the board and is written first. The main board is not written
        // through Matrix because its cells can carry a parameter after an underscore, such as
        // "45_2". The generator test counts nine lines starting with a digit right after the
        // header, so nothing else may come between them.
        for (int y = 8; y >= 0; --y) {
            for (int x = 0; x < 9; ++x) {
                t += (x ? " " : "") + std::to_string(up_[I(x, y)]);
                if (!param_[I(x, y)].empty()) t += "_" + param_[I(x, y)];
            }
            t += "\n";
        }
        if (hasDown) Matrix(t, "MATRIX_DOWN", down_);
        if (hasTop) Matrix(t, "MATRIX_TOP", top_);
        if (!doors.empty()) {
            // Entrance and exit of one pair share the same offset: 1001 and 2001 for the first
            // pair, 1002 and 2002 for the second. Cells without a door stay 0.
            std::array<int, 81> in{}, out{};
            for (size_t p = 0; p < doors.size(); ++p) {
                in[I(doors[p][0], doors[p][1])] = 1001 + int(p);
                out[I(doors[p][0], doors[p][2])] = 2001 + int(p);
            }
            Matrix(t, "PASSDOOR", in);
            Matrix(t, "DOOROUT", out);
        }
        if (beltRow >= 0) {
            std::array<int, 81> belt{};
            for (int x = 0; x < 9; ++x) {
                // The first cell is where the belt starts, so it lies at the right edge when the
                // belt runs left.
                const bool first = beltRight ? x == 0 : x == 8;
                const bool last = beltRight ? x == 8 : x == 0;
                // A belt to the right is written as 1134, seven times 1034, then 1234. One to the
                // left reads 1243, seven times 1043, then 1143.
                belt[I(x, beltRow)] = 1000 + (first ? 100 : last ? 200 : 0) + (beltRight ? 34 : 43);
            }
            Matrix(t, "PASSLINE", belt);
        }
        if (!cross.empty()) {
            t += "MATRIX_CROSSWALL\n";
            for (auto& r : cross)
                t += r + "\n";
        }
        if (!gumHead_.empty()) Matrix(t, gumHead_, gum_);
        lv.text = t;
        return lv;
    }

private:
    // Row by row from the bottom, so column 2 of row 1 is index 11. There is no range check:
    // callers have to pass 0 to 8 for both.
    static size_t I(int x, int y) { return static_cast<size_t>(y * 9 + x); }
    // Both ends are included and a must not exceed b. The standard leaves the mapping from engine
    // output to range to the library, so a seed stands for the same level only under the same
    // standard library.
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    // Uses up one draw whatever the outcome. For 20 percent, the values 0 to 19 of 0 to 99 count
    // as a hit.
    bool Chance(int percent) { return Int(0, 99) < percent; }
    int Pick(std::initializer_list<int> l) { return *(l.begin() + Int(0, int(l.size()) - 1)); }
    bool Free(int x, int y, int w, int h) const {
        for (int dx = 0; dx < w; ++dx)
            for (int dy = 0; dy < h; ++dy)
                if (x + dx > 8 || y + dy > 8 || taken_[I(x + dx, y + dy)]) return false;
        return true;
    }
    // A 9x9 section under its header line, top row first.
    static void Matrix(std::string& t, const std::string& header, const std::array<int, 81>& m) {
        t += header + "\n";
        for (int y = 8; y >= 0; --y) {
            for (int x = 0; x < 9; ++x)
                t += (x ? " " : "") + std::to_string(m[I(x, y)]);
            t += "\n";
        }
    }

    std::mt19937 rng_;
    // Main layer, floors, locks and gum chain, all indexed by I.
    std::array<int, 81> up_{}, down_{}, top_{}, gum_{};
    // Text written after the underscore of a main-layer cell; empty means the code stands alone.
    std::array<std::string, 81> param_{};
    std::string gumHead_;
    // Cells claimed in the main layer. Each element that writes to up_ checks it first and marks
    // its cells; floors and locks do not use it.
    std::array<bool, 81> taken_{};
};

inline Level Generate(unsigned seed) {
    return Generator(seed).Make();
}

} // namespace levelgen
