// The folders' include lines keep the layers apart:
//   - engine/ includes only itself; frontend/ the engine; foundation/ the engine; rules/ (the
//     level's data and rules) the engine and foundation; the game folders those and each
//     other, never the app, the window, the tests or the benches;
//   - the benches include the engine, the level session and the board rig, not the game's
//     insides or the tests' fixtures;
//   - the folder graph of the game has no cycle outside the board's own knot (board, match,
//     mechanics and collect call each other as one piece).
// An include is read as the compiler finds it: a quoted path is looked up beside the
// including file first, so "../board/X.h" written in engine/ counts as board/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(FIZZLEPOP_TEST_FIXTURES).parent_path().parent_path();

const std::set<std::string> kGame = {"rules",     "board",      "match",   "level",
                                     "mechanics", "collect",    "ui",      "map",
                                     "shop",      "activities", "platform"};
const std::set<std::string> kKnot = {"board", "match", "mechanics", "collect"};

// One include line of the tree: where it stands, what it names and the folder it reaches.
struct Include {
    std::string where; // "board/X.cpp:12"
    std::string path;  // as written
    std::string file;  // the file it reaches, relative to the root ("board/Y.h")
    std::string folder;
};

std::vector<Include> IncludesUnder(const fs::path& root, const std::string& folder) {
    static const std::regex include(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
    std::vector<Include> found;
    if (!fs::is_directory(root / folder)) return found;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string written = m[2].str();
            fs::path reached = fs::path(written).lexically_normal();
            const fs::path beside = (e.path().parent_path() / written).lexically_normal();
            if (m[1].str() == "\"" && fs::exists(beside)) reached = fs::relative(beside, root);
            const std::string rel = reached.generic_string();
            if (rel.empty() || rel.rfind("..", 0) == 0) continue;
            const std::string top = rel.substr(0, rel.find('/'));
            if (rel.find('/') == std::string::npos || !fs::is_directory(root / top)) continue;
            found.push_back(
                {fs::relative(e.path(), root).generic_string() + ":" + std::to_string(n), written,
                 rel, top});
        }
    }
    return found;
}

std::vector<Include> IncludesUnder(const std::string& folder) {
    return IncludesUnder(kRoot, folder);
}

using Edges = std::map<std::string, std::map<std::string, std::string>>; // from → to → example

// The folder edges of the game under `root`, the knot's folders as one node "knot".
Edges FolderEdges(const fs::path& root) {
    auto node = [](const std::string& folder) { return kKnot.count(folder) ? "knot" : folder; };
    Edges edges;
    for (const std::string& folder : kGame)
        for (const Include& inc : IncludesUnder(root, folder)) {
            const std::string from = node(folder);
            const std::string to = node(inc.folder);
            if (from != to && kGame.count(inc.folder) && !edges[from].count(to))
                edges[from][to] = inc.where + ": " + inc.path;
        }
    return edges;
}

// One cycle of the graph, an edge a line with its example include; empty when there is none.
std::vector<std::string> FindCycle(Edges edges) {
    // Depth-first search; a node met again on the current path closes a cycle.
    std::map<std::string, int> state; // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& n) {
        state[n] = 1;
        path.push_back(n);
        for (const auto& [to, example] : edges[n]) {
            if (state[to] == 1) {
                auto start = std::find(path.begin(), path.end(), to);
                for (auto it = start; it != path.end(); ++it) {
                    const std::string& next = (it + 1 != path.end()) ? *(it + 1) : to;
                    cycle.push_back(*it + " -> " + next + "   " + edges[*it][next]);
                }
                return true;
            }
            if (state[to] == 0 && visit(to)) return true;
        }
        path.pop_back();
        state[n] = 2;
        return false;
    };
    std::vector<std::string> nodes;
    for (const auto& [from, tos] : edges)
        nodes.push_back(from);
    for (const std::string& n : nodes)
        if (state[n] == 0 && visit(n)) break;
    return cycle;
}

std::string List(const std::vector<std::string>& lines) {
    std::string list;
    for (const std::string& l : lines)
        list += "\n  " + l;
    return list;
}

TEST(ModuleBoundary, EachFolderIncludesOnlyTheLayersBelowIt) {
    std::set<std::string> lowGame = kGame;
    for (const char* f : {"engine", "foundation"})
        lowGame.insert(f);
    const std::map<std::string, std::set<std::string>> allowed = {
        {"engine", {"engine"}},
        {"frontend", {"engine", "frontend"}},
        {"foundation", {"engine", "foundation"}},
        {"rules", {"engine", "foundation", "rules"}},
    };
    // The app starts the game, the window and its own files; never the tests or the benches.
    std::set<std::string> app = lowGame;
    for (const char* f : {"frontend", "app"})
        app.insert(f);
    std::vector<std::string> wrong;
    for (const char* folder :
         {"engine", "frontend", "foundation", "rules", "board", "match", "level", "mechanics",
          "collect", "ui", "map", "shop", "activities", "platform", "app"}) {
        const auto rule = allowed.find(folder);
        const std::set<std::string>& may = rule != allowed.end()          ? rule->second
                                           : std::string(folder) == "app" ? app
                                                                          : lowGame;
        for (const Include& inc : IncludesUnder(folder))
            if (may.count(inc.folder) == 0)
                wrong.push_back(inc.where + ": " + inc.path + " (" + inc.folder + "/)");
    }
    ASSERT_FALSE(IncludesUnder("board").empty()) << kRoot;
    EXPECT_TRUE(wrong.empty()) << "includes across a layer:" << List(wrong);
}

// The board's knot reads the level's rules through rules/ and tells the level scene and the
// interface what happened by the signals of board/BoardSignals.h: it includes nothing of
// level/ or ui/.
TEST(ModuleBoundary, KnotIncludesNothingOfTheLevelSceneOrTheInterface) {
    std::vector<std::string> wrong;
    for (const std::string& folder : kKnot)
        for (const Include& inc : IncludesUnder(folder))
            if (inc.folder == "level" || inc.folder == "ui")
                wrong.push_back(inc.where + ": " + inc.path);
    EXPECT_TRUE(wrong.empty()) << "read through rules/ or raise a board signal instead:"
                               << List(wrong);
}

// Includes of the benches that reach the game's insides or the tests, still to be replaced by
// the level session or the board rig (each "bench file: included file").
const std::set<std::string> kBenchWaiting = {};

TEST(ModuleBoundary, BenchesIncludeTheEngineAndTheLevelSessionOnly) {
    std::vector<std::string> wrong;
    std::set<std::string> seen;
    for (const Include& inc : IncludesUnder("bench")) {
        if (inc.folder == "engine" || inc.file == "level/LevelSession.h" ||
            inc.file == "level/BoardRig.h")
            continue;
        const std::string key = inc.where.substr(0, inc.where.find(':')) + ": " + inc.file;
        seen.insert(key);
        if (kBenchWaiting.count(key) == 0) wrong.push_back(inc.where + ": " + inc.path);
    }
    std::vector<std::string> gone;
    for (const std::string& w : kBenchWaiting)
        if (seen.count(w) == 0) gone.push_back(w);
    EXPECT_TRUE(wrong.empty()) << "benches include game insides or test fixtures:" << List(wrong);
    EXPECT_TRUE(gone.empty()) << "no longer included, take off kBenchWaiting:" << List(gone);
}

// Folder edges that still point up the layers (engine, foundation, rules, platform,
// activities, the board's knot, level, ui, shop, map) and so close cycles; each one is cut by
// a change still to come, which takes it off this list.
const std::set<std::pair<std::string, std::string>> kEdgesWaiting = {};

TEST(ModuleBoundary, FolderGraphHasNoCycleOutsideTheBoardKnot) {
    Edges edges = FolderEdges(kRoot);
    std::vector<std::string> gone;
    for (const auto& [from, to] : kEdgesWaiting) {
        if (!edges[from].count(to)) gone.push_back(from + " -> " + to);
        edges[from].erase(to);
    }
    EXPECT_TRUE(gone.empty()) << "edges no longer there, take off kEdgesWaiting:" << List(gone);
    const std::vector<std::string> cycle = FindCycle(edges);
    EXPECT_TRUE(cycle.empty()) << "the game's folders include each other in a cycle:"
                               << List(cycle);
}

// The checks read a small tree: every spelling that reaches another folder counts, and a
// cycle through them is found, while the knot's own cycle is not one.
TEST(ModuleBoundary, ChecksReadEverySpellingAndFindACycle) {
    const fs::path root =
        fs::temp_directory_path() / ("fizzlepop_module_boundary_" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&root](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("board/Board.h", "#pragma once\n#include \"../match/Match.h\"\n");
    write("match/Match.h", "#pragma once\n#include \"board/Board.h\"\n");
    write("level/Level.h", "#pragma once\n#include <board/Board.h>\n");
    write("level/sub/Deep.cpp", "#include \"../../ui/Ui.h\"\n");
    write("ui/Ui.h", "  #  include \"./level/Level.h\"\n#include \"Ui.h\"\n");
    write("engine/Engine.cpp", "#include \"../board/Board.h\"\n#include <vector>\n");

    std::set<std::string> reached;
    for (const std::string folder : {"board", "match", "level", "ui", "engine"})
        for (const Include& inc : IncludesUnder(root, folder))
            reached.insert(inc.where.substr(0, inc.where.find(':')) + " " + inc.folder);
    EXPECT_EQ(reached,
              (std::set<std::string>{"board/Board.h match", "match/Match.h board",
                                     "level/Level.h board", "level/sub/Deep.cpp ui",
                                     "ui/Ui.h level", "ui/Ui.h ui", "engine/Engine.cpp board"}));

    Edges edges = FolderEdges(root);
    EXPECT_EQ(edges["level"].count("knot"), 1u);
    const std::vector<std::string> cycle = FindCycle(edges);
    ASSERT_EQ(cycle.size(), 2u) << List(cycle);
    EXPECT_EQ(cycle[0].rfind("level -> ui ", 0), 0u) << cycle[0];
    edges["ui"].erase("level");
    EXPECT_TRUE(FindCycle(edges).empty()) << List(FindCycle(edges));
    fs::remove_all(root);
}

} // namespace
