/*
 * Checks the general helpers for collections, vectors, colours, scene objects, JSON and level
 * tags, mostly at their edges: empty input, missing keys, indexes out of range and values that do
 * not convert. Most tests call a helper and compare its return value. The level tag tests also
 * need a fixture that writes level files to a temporary folder and points the resource root at it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/enums/M_GameState.h"
#include "foundation/enums/M_ItemColor.h"

// An enumeration whose names share values, to count distinct values.
enum class SharedValues : int { A = 1, B = 2, AlsoB = 2, Negative = -1 };
// Supplies the value and name pairs that the enum helpers work from; both names of the value 2 are
// listed on purpose.
template <> struct EnumInfo<SharedValues> {
    static constexpr std::array<std::pair<SharedValues, std::string_view>, 4> members = {{
        {SharedValues::A, "A"},
        {SharedValues::B, "B"},
        {SharedValues::AlsoB, "AlsoB"},
        {SharedValues::Negative, "Negative"},
    }};
};

TEST(Collections, RandomPermutationKeepsTheValues) {
    EXPECT_TRUE(Common_Expand::randomList_Int({}).empty());
    EXPECT_EQ(Common_Expand::randomList_Int({7}), (std::vector<int>{7}));
    // 5 and 2 appear twice, so sorting both lists before comparing also catches a duplicate that
    // was lost or added.
    const std::vector<int> input{5, 1, 5, 9, 2, 2, 8};
    for (int i = 0; i < 20; ++i) {
        std::vector<int> out = Common_Expand::randomList_Int(input);
        std::vector<int> sortedIn = input;
        std::sort(out.begin(), out.end());
        std::sort(sortedIn.begin(), sortedIn.end());
        EXPECT_EQ(out, sortedIn);
    }
}

TEST(Collections, EnumerationCountAndIndexByDistinctValue) {
    // Four names but only the values 1, 2 and -1, so the count is three.
    EXPECT_EQ(Common_Expand::enumCount(SharedValues::A), 3);
    EXPECT_EQ(Common_Expand::enumIndex(SharedValues::A), 0);
    // Indexes follow the distinct values in the order 1, 2, -1, so both names of 2 share index 1.
    EXPECT_EQ(Common_Expand::enumIndex(SharedValues::AlsoB), 1);
    EXPECT_EQ(Common_Expand::enumIndex(SharedValues::Negative), 2); // negatives sort last
    // A value that no member has gives -1.
    EXPECT_EQ(Common_Expand::enumIndex(static_cast<SharedValues>(5)), -1);
    EXPECT_EQ(Common_Expand::enumCount(M_GameState::start), 23);
}

TEST(Collections, GetValConvertsOrFallsBack) {
    const std::vector<std::string> fields{"12", " 7 ", "x", "3.5", "-4"};
    EXPECT_EQ(Common_Expand::getVal<int>(fields, 0, -1), 12);
    // Spaces around a number are accepted.
    EXPECT_EQ(Common_Expand::getVal<int>(fields, 1, -1), 7);
    EXPECT_EQ(Common_Expand::getVal<int>(fields, 2, -1), -1);
    // "3.5" is not cut to 3 when an int is asked for; text that does not convert as a whole gives
    // the fallback.
    EXPECT_EQ(Common_Expand::getVal<int>(fields, 3, -1), -1);
    EXPECT_FLOAT_EQ(Common_Expand::getVal<float>(fields, 3, 0.0f), 3.5f);
    EXPECT_EQ(Common_Expand::getVal<int>(fields, 4, 0), -4);
    EXPECT_EQ(Common_Expand::getVal<int>(fields, 9, 42), 42);
    // A negative index gives the fallback just as one past the end does.
    EXPECT_EQ(Common_Expand::getVal<int>(fields, -1, 42), 42);
    const std::map<std::string, int> dict{{"a", 1}};
    EXPECT_EQ(Common_Expand::getVal(dict, std::string("a"), 0), 1);
    EXPECT_EQ(Common_Expand::getVal(dict, std::string("b"), 9), 9);
    int flags[3] = {1, 2, 3};
    Common_Expand::init(flags, 0);
    EXPECT_FALSE(Common_Expand::contains(flags, 1));
    EXPECT_TRUE(Common_Expand::contains(flags, 0));
    // An empty list has nothing to pick, so the type's zero value comes back.
    EXPECT_EQ(Common_Expand::randGet(std::vector<int>{}), 0);
    EXPECT_EQ(Common_Expand::randGet(std::vector<int>{6}), 6);
}

TEST(Vectors, RotateCounterClockwise) {
    const engine::Vector2 r = Common_Expand::rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0.0f, 1e-5f);
    EXPECT_NEAR(r.y, 1.0f, 1e-5f);
    const engine::Vector3 z = Common_Expand::rotateZ({0, 2, 5}, 90);
    // A quarter turn maps (x, y) to (-y, x), so (0, 2) becomes (-2, 0) while z stays 5. The
    // tolerance is there because the cosine of 90 degrees is not exactly zero in floats.
    EXPECT_NEAR(z.x, -2.0f, 1e-5f);
    EXPECT_NEAR(z.y, 0.0f, 1e-5f);
    EXPECT_EQ(z.z, 5.0f);
}

TEST(Colours, ParseWithoutAlphaSkipsNearBlack) {
    engine::Color target{0.1f, 0.2f, 0.3f, 0.4f};
    Common_Expand::parseWithoutA({0.001f, 0.002f, 0.004f, 1.0f}, target);
    // All three channels are close to zero, so the target keeps its old colour.
    EXPECT_FLOAT_EQ(target.r, 0.1f);
    Common_Expand::parseWithoutA({0.9f, 0.0f, 0.0f, 1.0f}, target);
    EXPECT_FLOAT_EQ(target.r, 0.9f);
    // One bright channel is enough for the whole colour to be copied, zeros included; only alpha
    // stays at 0.4.
    EXPECT_FLOAT_EQ(target.g, 0.0f);
    EXPECT_FLOAT_EQ(target.a, 0.4f);
}

TEST(SceneObjects, ChildrenActiveAndUserData) {
    engine::Engine::Reset();
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    engine::GameObject& a = engine::GameObject::Create("A", &parent.transform());
    engine::GameObject& b = engine::GameObject::Create("B", &parent.transform());
    b.SetActive(false);
    Common_Expand::setChildrenActive(&parent, false);
    EXPECT_FALSE(a.activeSelf());
    Common_Expand::setChildrenActive(&parent, true);
    EXPECT_TRUE(a.activeSelf());
    // b was inactive before the first call, yet it ends active: the helper sets every child to the
    // given state and does not restore earlier ones.
    EXPECT_TRUE(b.activeSelf());

    Common_Expand::setUserdata(&a, std::string("12"));
    // The value was stored as a string and is converted on reading.
    EXPECT_EQ(Common_Expand::getUserdata<int>(&a, 0), 12);
    EXPECT_EQ(Common_Expand::getUserdata<int>(&b, 5), 5);
    engine::DestroyImmediate(a);
    Common_Expand::gc();
    // Neither the fallback read above nor gc leaves an entry behind for b.
    EXPECT_FALSE(Common_Expand::getUserdata(&b).has_value());
}

TEST(DataReaders, JsonMemberAndPropertyWrite) {
    const nlohmann::json data = nlohmann::json::parse(R"({"gold": 5})");
    // The helper returns a pointer that is null when the member is absent, so it is checked before
    // the next line dereferences it.
    ASSERT_NE(Common_Expand::GetJsonData(data, "gold"), nullptr);
    EXPECT_EQ(*Common_Expand::GetJsonData(data, "gold"), 5);
    EXPECT_EQ(Common_Expand::GetJsonData(data, "hearts"), nullptr);
    // A value that is not an object also gives null and does not throw.
    EXPECT_EQ(Common_Expand::GetJsonData(nlohmann::json::array(), "gold"), nullptr);

    nlohmann::json writer = nlohmann::json::object();
    EXPECT_TRUE(Common_Expand::TryWriteProperty(writer, "level", "12"));
    EXPECT_EQ(writer["level"], "12");
    nlohmann::json notAnObject = nlohmann::json::array();
    engine::Debug::Capture capture;
    EXPECT_FALSE(Common_Expand::TryWriteProperty(notAnObject, "level", "12"));
    // The failed write returns false and logs the key and value it could not store.
    EXPECT_TRUE(capture.ContainsError("同步数据出错:level=>12"));
}

namespace {

class HardLevels : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = engine::Resources::root();
        root_ = std::filesystem::temp_directory_path() /
                ("fizzlepop_hard_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "Maps");
        // The tags read stay cached for the whole run: each run of a test reads levels of its own.
        static int runs = 0;
        // Runs start at 9001, 9011, 9021 and so on; the step of ten leaves room for the four
        // levels a run uses.
        first_ = 9001 + 10 * runs++;
        // The files differ in form on purpose: CRLF line ends here, leading blank lines in the
        // next, and no HARD line in the third.
        Write(first_, "GM 1\r\nHARD 1\r\nSTEP 20\n");
        Write(first_ + 1, "\n\nHARD 0\n");
        Write(first_ + 2, "GM 1\nSTEP 20\n");
        engine::Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The root is shared by all tests, so it is put back before the folder is deleted.
        engine::Resources::SetRoot(savedRoot_);
        std::filesystem::remove_all(root_);
    }
    void Write(int level, const std::string& text) {
        // Opening the stream replaces old content and the temporary closes at once, so a later
        // read sees the new text.
        std::ofstream(root_ / "Maps" / (std::to_string(level) + ".txt")) << text;
    }
    std::filesystem::path root_, savedRoot_;
    int first_ = 9001;
};

} // namespace

TEST_F(HardLevels, TagIsReadFromTheLevelFileAndCached) {
    const int hard = first_, easy = first_ + 1, untagged = first_ + 2, missing = first_ + 3;
    EXPECT_TRUE(Common_Expand::isHardLevel(hard));
    EXPECT_FALSE(Common_Expand::isHardLevel(easy));
    EXPECT_FALSE(Common_Expand::isHardLevel(untagged));
    EXPECT_FALSE(Common_Expand::isHardLevel(missing)); // no file
    // Answers with a tag are cached; a file without one is read again.
    Write(hard, "HARD 0\n");
    Write(easy, "HARD 1\n");
    Write(untagged, "HARD 1\n");
    // The file now says 0, so true can only come from the cache.
    EXPECT_TRUE(Common_Expand::isHardLevel(hard));
    EXPECT_FALSE(Common_Expand::isHardLevel(easy));
    EXPECT_TRUE(Common_Expand::isHardLevel(untagged));
}
