// foundation/ builds on the engine alone: no file under it includes a header of another
// folder of the project (a game module, the app, the window, the tests).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(FIZZLEPOP_TEST_FIXTURES).parent_path().parent_path();

// The project's top-level folders that foundation may not include from.
std::set<std::string> ForbiddenRoots() {
    std::set<std::string> roots;
    for (const fs::directory_entry& e : fs::directory_iterator(kRoot)) {
        const std::string name = e.path().filename().string();
        if (e.is_directory() && name[0] != '.' && name != "engine" && name != "foundation")
            roots.insert(name);
    }
    return roots;
}

// Every "file:line: path" of an include under `folder` whose first path part is forbidden.
std::vector<std::string> Crossings(const fs::path& folder, const std::set<std::string>& roots) {
    static const std::regex include(R"re(^\s*#\s*include\s*["<]([^/">]+)/([^">]*)[">])re");
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (std::regex_search(line, m, include) && roots.count(m[1].str()) != 0)
                found.push_back(fs::relative(e.path(), kRoot).string() + ":" +
                                std::to_string(n) + ": " + m[1].str() + "/" + m[2].str());
        }
    }
    return found;
}

TEST(ModuleBoundary, FoundationIncludesNoGameModule) {
    const std::set<std::string> roots = ForbiddenRoots();
    ASSERT_TRUE(roots.count("board") && roots.count("platform")) << kRoot;
    const std::vector<std::string> found = Crossings(kRoot / "foundation", roots);
    std::string list;
    for (const std::string& f : found)
        list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "foundation/ includes game modules:" << list;
}

} // namespace
