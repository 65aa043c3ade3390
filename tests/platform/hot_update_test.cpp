/*
 * Drives the level file update against a local file server and a temporary folder tree. A run
 * fetches the version's fileInfo.txt, compares it with the stored list, or with the shipped one
 * when none is stored, and fetches the files whose codes differ; the new list is stored once they
 * are in place. Names ending in .txt are sealed on disk and opened again by the reader, which
 * level loading relies on. Settings take effect through HUpdateSetting::Reload, so a test that
 * changes one reloads before the next run.
 */
#include "platform/HUpdater.h"
#include "platform/HotUpdateInfo.h"
#include "platform/HUpdateTest.h"
#include "engine/Ui.h"
#include "engine/Crypto.h"
#include "engine/Scene.h"
#include "level/LevelManager.h"
#include "level/LevelSession.h"
#include "support/LocalServers.h"
#include "tests/platform/NetFixture.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testsupport::FileServer;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spit(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

std::string Line(const std::string& name, const std::string& code, std::size_t length) {
    return name + "," + code + "," + std::to_string(length) + "\n";
}

class HotUpdate : public NetFixture {
protected:
    // Process id and test name keep parallel runs apart, and a tree left by an aborted run is
    // removed first. The settings must be in place before Reload reads them.
    void SetUp() override {
        NetFixture::SetUp();
        root = fs::temp_directory_path() /
               ("fizzlepop-hot-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        engine::Application::SetDataDir(root / "data");
        engine::Settings::Set("streaming_assets", (root / "assets").string());
        files = std::make_unique<FileServer>();
        engine::Settings::Set("hot_update_url", files->url());
        HUpdateSetting::Reload();
    }
    void TearDown() override {
        files.reset();
        NetFixture::TearDown();
        engine::Application::ResetForTests();
        fs::remove_all(root);
    }
    fs::path Folder(const std::string& version = "1") const {
        return root / "data" / "HUpdate" / version;
    }
    void Serve(const std::string& list,
               const std::vector<std::pair<std::string, std::string>>& bodies,
               const std::string& version = "1") {
        files->Put("/" + version + "/fileInfo.txt", list);
        for (const auto& [name, body] : bodies)
            files->Put("/" + version + "/" + name, body);
    }
    // One update run to its end.
    std::shared_ptr<HUpdateTrackData> Run() {
        // The handler is attached after BeginUpdate, so even a run that fails for lack of an
        // address must not finish inside that call. finished counts rather than flags, which lets
        // a test notice a second finish.
        auto track = HUpdater::instance().BeginUpdate();
        finished = 0;
        track->onFinish = [this](HUpdateTrackData&) { ++finished; };
        FramesUntil([this] { return finished > 0; });
        return track;
    }
    std::vector<std::string> FileGets() {
        std::vector<std::string> out;
        for (const std::string& g : files->gets())
            if (g.find("fileInfo.txt") == std::string::npos) out.push_back(g);
        return out;
    }
    fs::path root;
    std::unique_ptr<FileServer> files;
    int finished = 0;
};

TEST(FileList, ParsesNameCodeLengthLines) {
    // Three of the rows survive. Comments are skipped even after leading spaces, as are blank rows
    // and rows with two or four fields. Spaces and carriage returns around the fields are trimmed,
    // and the last row needs no line break.
    const auto list = InfoFileUtil::ParseFileCodes("# made by the list tool\n"
                                                   "1.txt,abc, 12 \r\n"
                                                   "  #2.txt,x,3\n"
                                                   "\n"
                                                   "4.txt,a,b,5\n"
                                                   "5.txt,7\n"
                                                   "maps/6.txt,C0DE,600\n\r"
                                                   "7.txt,k,1");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "1.txt");
    EXPECT_EQ(list[0].code, "abc");
    EXPECT_EQ(list[0].length, 12);
    EXPECT_EQ(list[1].name, "maps/6.txt");
    EXPECT_EQ(list[2].length, 1);
    EXPECT_TRUE(InfoFileUtil::ParseFileCodes("").empty());
    // A length that is not a whole number throws instead of skipping the row, so a damaged list
    // stops the run rather than losing a file unnoticed.
    EXPECT_THROW(InfoFileUtil::ParseFileCodes("1.txt,a,12k"), std::invalid_argument);
}

TEST(FileList, NamesStayInsideTheVersionFolder) {
    for (const char* ok : {"12.txt", "maps/ice/3.txt", "X.TXT", "a.b"})
        EXPECT_TRUE(InfoFileUtil::IsSafeName(ok)) << ok;
    // The refused names would leave the folder or be read differently by another system: parent
    // and dot parts, absolute paths, backslashes, drive letters, empty parts and control
    // characters. The literal with \x01 is split because the hex escape would otherwise take the
    // following b as a third digit.
    for (const char* bad :
         {"../12.txt", "maps/../../x", "/etc/x", "a\\b", "C:x", "a/", "", "a//b", "./a",
          "a\x01"
          "b",
          "a\tb"})
        EXPECT_FALSE(InfoFileUtil::IsSafeName(bad)) << bad;
}

TEST(SizeText, ShortestUnits) {
    // The step is 1024, and whole values are shown without a fraction: 1536 / 1024 is 1.5, while
    // 3145728 is 3 * 1024 * 1024 and shows as 3.
    EXPECT_EQ(HotUpdateInfo::SizeText(512), "512B");
    EXPECT_EQ(HotUpdateInfo::SizeText(1536), "1.5KB");
    EXPECT_EQ(HotUpdateInfo::SizeText(3145728), "3MB");
    EXPECT_EQ(HotUpdateInfo::SizeText(1024), "1KB");
}

TEST_F(HotUpdate, ListEqualToTheShippedOneFetchesAndWritesNothing) {
    const std::string list = Line("12.txt", "v1", 5) + Line("13.txt", "v1", 5);
    Spit(root / "assets" / "HUpdate" / "fileInfo.txt", list);
    Serve(list, {{"12.txt", "hello"}, {"13.txt", "world"}});
    auto track = Run();
    EXPECT_EQ(track->state, HUpdateState::Complete);
    EXPECT_TRUE(track->updateFiles.empty());
    EXPECT_TRUE(FileGets().empty());
    EXPECT_FALSE(fs::exists(Folder() / "fileInfo.txt"));
    EXPECT_EQ(finished, 1);
}

TEST_F(HotUpdate, StoresChangedFilesAndReadsThemBack) {
    Spit(root / "assets" / "HUpdate" / "fileInfo.txt", Line("12.txt", "abc", 0));
    const std::string level = "\xEF\xBB\xBFGM 1\nLMT 0/7\n";
    const std::string plain = "NOTES";
    // The list has five rows. The refused name drops out and the repeated 12.txt stays, which
    // gives the 4 update files below.
    const std::string list = Line("12.txt", "ABC", level.size()) +
                             Line("X.TXT", "1", plain.size()) + Line("maps/ice/3.txt", "1", 3) +
                             Line("../evil.txt", "1", 3) + Line("12.txt", "ABC", level.size());
    Serve(list,
          {{"12.txt", level}, {"X.TXT", plain}, {"maps/ice/3.txt", "ice"}, {"../evil.txt", "bad"}});
    auto track = Run();
    ASSERT_EQ(track->state, HUpdateState::Complete) << track->error;
    // The code differing in case is fetched; the hostile name is refused and logged.
    EXPECT_EQ(track->updateFiles.size(), 4u);
    EXPECT_TRUE(Logged("refused the list name \"../evil.txt\""));
    EXPECT_FALSE(fs::exists(root / "data" / "HUpdate" / "evil.txt"));
    EXPECT_EQ(Slurp(Folder() / "X.TXT"), plain); // not ".txt": stored plain
    const std::string sealed = Slurp(Folder() / "12.txt");
    // Padding adds a full block when the text already ends on one: the 16 bytes of level become
    // (16 / 8 + 1) * 8 = 24. Reading takes the padding and the three-byte mark at the start off
    // again.
    EXPECT_EQ(sealed.size(), (level.size() / 8 + 1) * 8);
    EXPECT_EQ(HUpdateFileReader::SynReadFile("12.txt"), "GM 1\nLMT 0/7\n");
    EXPECT_EQ(HUpdateFileReader::SynReadFile("maps/ice/3.txt"), "ice");
    EXPECT_EQ(Slurp(Folder() / "fileInfo.txt"), list);
    EXPECT_EQ(track->totalProgress, 1.0f);

    // The next run has nothing to fetch.
    files->Remove("/1/12.txt");
    track = Run();
    EXPECT_EQ(track->state, HUpdateState::Complete);
    EXPECT_TRUE(track->updateFiles.empty());
}

TEST_F(HotUpdate, FailuresKeepTheOldListAndNeverALevelHalfWritten) {
    const std::string old = Line("1.txt", "a", 1);
    Spit(Folder() / "fileInfo.txt", old);
    struct Case {
        const char* name;
        std::function<void()> serve;
        int written;
        const char* error;
    };
    // Offers five files of 4 bytes, such as "ab1z", and spoils the third: absent, broken off, or
    // complete but 2 bytes long against the listed 4.
    auto five = [this](bool missingThird, bool cutThird, bool shortThird) {
        std::string list;
        for (int i = 1; i <= 5; ++i)
            list += Line(std::to_string(i) + ".txt", "b", 4);
        Serve(list, {});
        for (int i = 1; i <= 5; ++i) {
            if (i == 3 && missingThird) continue;
            FileServer::File f{"ab" + std::to_string(i) + "z"};
            if (i == 3 && cutThird) f.cut = true;
            if (i == 3 && shortThird) f.body = "ab";
            files->Put("/1/" + std::to_string(i) + ".txt", f);
        }
    };
    // Files are fetched in list order and the run stops at the first failure, so 1 and 2 are
    // written and 4 and 5 are not. A list that is absent or does not parse fails before a level
    // file is written.
    for (const Case& c :
         {Case{"missing third", [&] { five(true, false, false); }, 2, "加载服务器文件3.txt出错:"},
          Case{"cut third", [&] { five(false, true, false); }, 2, "加载服务器文件3.txt出错:"},
          Case{"short third", [&] { five(false, false, true); }, 2, "加载服务器文件3.txt出错:"},
          Case{"no list", [] {}, 0, "拉取服务器配置文件信息出错："},
          Case{"bad length", [&] { Serve("1.txt,b,x\n", {}); }, 0,
               "拉取服务器配置文件信息出错："}}) {
        SCOPED_TRACE(c.name);
        // A fresh server has none of the previous case's bodies but a new address, so the setting
        // and Reload follow. The files written by that case go too, or they would be counted
        // again.
        files = std::make_unique<FileServer>();
        engine::Settings::Set("hot_update_url", files->url());
        HUpdateSetting::Reload();
        for (int i = 1; i <= 5; ++i)
            fs::remove(Folder() / (std::to_string(i) + ".txt"));
        c.serve();
        auto track = Run();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(track->state, HUpdateState::Error);
        EXPECT_EQ(track->error.rfind(c.error, 0), 0u) << track->error;
        int written = 0;
        for (int i = 1; i <= 5; ++i)
            written += fs::exists(Folder() / (std::to_string(i) + ".txt"));
        EXPECT_EQ(written, c.written);
        EXPECT_FALSE(fs::exists(Folder() / "3.txt.part"));
        // The old list stays, so the next run still sees the five files as changed and fetches
        // them again.
        EXPECT_EQ(Slurp(Folder() / "fileInfo.txt"), old);
    }
}

TEST_F(HotUpdate, DroppedFilesStayAndANewVersionClearsTheOthers) {
    Serve(Line("5.txt", "a", 3), {{"5.txt", "old"}});
    ASSERT_EQ(Run()->state, HUpdateState::Complete);
    Serve("", {});
    ASSERT_EQ(Run()->state, HUpdateState::Complete);
    EXPECT_EQ(HUpdateFileReader::SynReadFile("5.txt"), "old");

    Spit(root / "data" / "HUpdate" / "stray.txt", "a file, not a version folder");
    engine::Settings::Set("hot_update_version", "2");
    HUpdateSetting::Reload();
    Serve(Line("6.txt", "a", 3), {{"6.txt", "new"}}, "2");
    ASSERT_EQ(Run()->state, HUpdateState::Complete);
    EXPECT_FALSE(fs::exists(Folder("1")));
    EXPECT_TRUE(fs::exists(root / "data" / "HUpdate" / "stray.txt"));
    EXPECT_EQ(HUpdateFileReader::SynReadFile("6.txt"), "new");
}

TEST_F(HotUpdate, NoServerAddressTouchesNothing) {
    engine::Settings::Set("hot_update_url", "");
    HUpdateSetting::Reload();
    // A folder of another version is cleared by a normal run; without an address the run ends
    // before that clean-up.
    fs::create_directories(root / "data" / "HUpdate" / "7");
    auto track = Run();
    EXPECT_EQ(track->state, HUpdateState::Error);
    EXPECT_TRUE(fs::exists(root / "data" / "HUpdate" / "7"));
    EXPECT_FALSE(fs::exists(Folder()));
    EXPECT_TRUE(files->gets().empty());
}

TEST_F(HotUpdate, ASceneChangeEndsTheRunInError) {
    files->Put("/1/fileInfo.txt", Line("1.txt", "a", 3));
    FileServer::File held{"abc"};
    // The body is held back, so the run is still updating when the scene changes. Waiting for that
    // state first makes sure the change hits a running download.
    held.silent = true;
    files->Put("/1/1.txt", held);
    engine::SceneManager::Register(0, "Other", [] {});
    auto track = HUpdater::instance().BeginUpdate();
    track->onFinish = [this](HUpdateTrackData&) { ++finished; };
    FramesUntil([&] { return track->state == HUpdateState::Updating; });
    engine::SceneManager::LoadScene(0);
    FramesUntil([this] { return finished > 0; }, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(track->state, HUpdateState::Error);
}

TEST_F(HotUpdate, UnreadableStoredFileReadsAsZero) {
    // The text has 17 bytes, no multiple of the 8-byte block, and cannot be opened. An unreadable
    // file and a missing one both read as "0".
    Spit(Folder() / "12.txt", "not a cipher text");
    EXPECT_EQ(HotUpdateInfo::Instance().SynRead("12.txt"), "0");
    EXPECT_TRUE(Logged("读取文件出错:12.txt"));
    EXPECT_EQ(HotUpdateInfo::Instance().SynRead("13.txt"), "0");
}

TEST_F(HotUpdate, InfoRunsOneUpdateAndLogsItsOutcome) {
    const std::string body(1536, 'x');
    Serve(Line("10012.txt", "a", body.size()) + Line("10012.txt", "a", body.size()),
          {{"10012.txt", body}});
    // The instance starts an update of its own, so the server has to be filled before this call.
    HotUpdateInfo& info = HotUpdateInfo::Instance();
    FramesUntil([&] { return info.track && info.finished; });
    Settle();
    // The repeated row is fetched and counted twice, as the 2/2 in the log shows, but its name is
    // listed once and without the ending.
    EXPECT_EQ(info.GetHupdateFileNameList(), (std::vector<std::string>{"10012"}));
    EXPECT_TRUE(Logged("完成更新:2/2(共"));
    // Activity levels with the same remainder read the same stored file.
    for (int id : {110012, 210012, 10012}) {
        // 110012 and 210012 both leave 10012 when divided by 100000, which is the number of the
        // stored file.
        const LevelFileText f = FindLevelFileText(id);
        EXPECT_TRUE(f.hot) << id;
        EXPECT_EQ(f.text, body);
    }
    EXPECT_FALSE(FindLevelFileText(12).hot);
}

TEST_F(HotUpdate, NothingToFetchIsLogged) {
    Serve("# empty\n", {});
    HotUpdateInfo& info = HotUpdateInfo::Instance();
    FramesUntil([&] { return info.finished; });
    Settle();
    EXPECT_TRUE(Logged("无可更新的内容"));
    EXPECT_TRUE(info.GetHupdateFileNameList().empty());
}

TEST_F(HotUpdate, TestScreenTellsWhatItRead) {
    Serve(Line("1.txt", "a", 4), {{"1.txt", "GM 1"}});
    engine::GameObject& go = engine::GameObject::Create("Test");
    auto& screen = go.AddComponent<HUpdate::Test>();
    screen.message = &go.AddComponent<engine::Text>();
    screen.SynRead();
    EXPECT_EQ(screen.message->text, "同步加载未找到更新的配置文件：1.txt");
    screen.debugUpdate = true;
    FramesUntil([&] { return screen.message->text.find("读取文件:") != std::string::npos; });
    EXPECT_EQ(screen.message->text.rfind("完成更新:1/1(共", 0), 0u) << screen.message->text;
    EXPECT_NE(screen.message->text.find("读取文件:GM 1"), std::string::npos);
    // The text loaded this way stays in the reader's cache until ClearAllAsynLoad drops it.
    screen.ASynRead();
    FramesUntil([&] { return screen.message->text.find("异步加载完成") != std::string::npos; });
    EXPECT_EQ(screen.message->text, "异步加载完成:1.txt");
    ASSERT_TRUE(HUpdateFileReader::cache().count("1.txt"));
    screen.ClearAllAsynLoad();
    EXPECT_TRUE(HUpdateFileReader::cache().empty());
}

TEST_F(HotUpdate, AShippedLevelPlaysItsStoredCopy) {
    engine::Settings::Set("hot_update_url", "");
    HUpdateSetting::Reload();
    std::string shipped =
        Slurp(fs::path(FIZZLEPOP_TEST_FIXTURES) / ".." / ".." / "LevelRes" / "Maps" / "1.txt");
    // The replace below needs this match: with npos as its position it would throw instead of
    // failing as a check.
    ASSERT_NE(shipped.find("LMT 0/25"), std::string::npos);
    LevelSession::Options o;
    o.level = 1;
    const LevelOutcome plain = LevelSession::PlayLevel(o);
    EXPECT_EQ(plain.movesLimit, 25);
    std::string copy = shipped;
    copy.replace(copy.find("LMT 0/25"), 8, "LMT 0/9");
    // The copy is put in place as an update would leave it, sealed and with the leading mark,
    // because the reader expects a sealed file. The level is played before and after, so the
    // second play has to look at the folder again.
    const auto sealed = InfoFileUtil::Encrypt(engine::crypto::AsBytes("\xEF\xBB\xBF" + copy));
    Spit(Folder() / "1.txt", engine::crypto::ToString(sealed));
    const LevelOutcome hot = LevelSession::PlayLevel(o);
    EXPECT_EQ(hot.movesLimit, 9);
}

} // namespace
