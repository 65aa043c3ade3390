#pragma once
// The window walks' camera: draws the scene offscreen, keeps each shot as a PNG under
// "art_walk/" in the build's test output, and notes every picture drawn as its name label.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "offscreen.h"

namespace frontend_test {

class ArtWalkCamera {
public:
    bool ok() const { return out.ok(); }
    // The last shot's pixels (and the means to draw the scene again).
    Offscreen& screen() { return out; }

    // Draws what stands now, writes it as `shot` and notes each picture drawn as its label.
    void Shoot(const std::string& shot) {
        out.Draw();
        const std::string png = OutPng(nullptr, "art_walk/" + shot + ".png");
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(png).parent_path(), ec);
        EXPECT_TRUE(out.WritePng(png)) << shot;
        for (const std::string& name : out.scene().missingPictures())
            if (missing_.insert(name).second) where_.push_back(name + " (" + shot + ")");
        out.scene().ForgetMissingPictures();
    }
    // Fails with every name drawn as a label and the shot it was first seen in.
    void ExpectNoLabels() const {
        std::string list;
        for (const std::string& w : where_)
            list += "\n  " + w;
        EXPECT_TRUE(where_.empty()) << where_.size() << " pictures drawn as their names:" << list;
    }

private:
    Offscreen out;
    std::set<std::string> missing_;
    std::vector<std::string> where_;
};

} // namespace frontend_test
