#pragma once
// A resource root of a test's own: every entry of the shipped root but Maps/ linked, and a
// Maps/ that holds only the level files the test writes. The shipped root is used again, and
// the folder removed, when it goes.
//
//   testsupport::LevelRoot root("skills");     // <temp>/fizzlepop_skills_<pid>
//   root.Write(9998, text);  root.Copy(9998, file);

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Resources.h"

namespace testsupport {

class LevelRoot {
public:
    explicit LevelRoot(const std::string& name) {
        namespace fs = std::filesystem;
        shipped_ = engine::Resources::root();
        dir_ = fs::temp_directory_path() /
               ("fizzlepop_" + name + "_" + std::to_string(static_cast<long>(::getpid())));
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_ / "Maps");
        for (const auto& e : fs::directory_iterator(shipped_, ec))
            if (e.path().filename() != "Maps")
                fs::create_symlink(fs::absolute(e.path()), dir_ / e.path().filename(), ec);
        engine::Resources::SetRoot(dir_);
    }
    ~LevelRoot() {
        engine::Resources::SetRoot(shipped_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    LevelRoot(const LevelRoot&) = delete;
    LevelRoot& operator=(const LevelRoot&) = delete;

    // `text` as the file of level `level`.
    void Write(int level, const std::string& text) const {
        std::ofstream(File(level), std::ios::binary) << text;
    }
    // A copy of `from` as the file of level `level`.
    void Copy(int level, const std::filesystem::path& from) const {
        std::filesystem::copy_file(from, File(level),
                                   std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path File(int level) const {
        return dir_ / "Maps" / (std::to_string(level) + ".txt");
    }
    std::filesystem::path shipped_, dir_;
};

} // namespace testsupport
