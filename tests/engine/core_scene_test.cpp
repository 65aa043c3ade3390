/*
 * Checks when a scene change takes effect and which objects it destroys. The fixture registers
 * three scenes whose loaders each create one root object, so a test can tell what is live from the
 * active scene's name or by finding a root. Title is loaded before each test; the tests then ask
 * for a load, step time with Frames, and read AsyncOperation handles or Refs, which turn false
 * once their object is destroyed.
 */
#include <string>

#include "core_fixture.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The number is the build index that LoadScene(int) takes and the string is the name it
        // can be loaded by instead. The lambda runs when the scene loads, not here.
        SceneManager::Register(0, "Title", [] { GameObject::Create("TitleRoot"); });
        SceneManager::Register(1, "MapSence", [] { GameObject::Create("MapRoot"); });
        SceneManager::Register(2, "LevelScene", [] { GameObject::Create("LevelRoot"); });
        SceneManager::LoadScene(0);
    }
};

TEST_F(Scenes, LoadSceneAsyncHoldsAtNinetyPercentUntilActivationIsAllowed) {
    AsyncOperation op = SceneManager::LoadSceneAsync("LevelScene");
    op.SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op.progress(), 0.0f);
    // Progress reads 0 until a frame has run, then stays at 0.9 for as long as activation is held.
    // Code that waits for isDone before allowing activation would therefore never finish.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(op.progress(), 0.9f);
        EXPECT_FALSE(op.isDone());
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Title");
    }
    op.SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "LevelScene");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("TitleRoot"), nullptr);
}

TEST_F(Scenes, PersistentObjectsSurviveASceneChangeAndSceneObjectsDoNot) {
    GameObject& keeper = GameObject::Create("Go_LanguageManager");
    GameObject& child = GameObject::Create("Child", &keeper.transform());
    DontDestroyOnLoad(child); // moves the whole hierarchy from its root
    GameObject& hidden = GameObject::Create("PoolMater");
    // This root is not passed to DontDestroyOnLoad, so the flag alone has to carry it across the
    // load.
    hidden.SetHideFlags(HideFlags::HideAndDontSave);
    Ref<GameObject> sceneObject(GameObject::Find("TitleRoot"));
    Ref<GameObject> keeperRef(keeper), childRef(child), hiddenRef(hidden);
    ASSERT_TRUE(sceneObject);

    SceneManager::LoadScene("MapSence");
    EXPECT_FALSE(sceneObject);
    EXPECT_TRUE(keeperRef && childRef && hiddenRef);
    EXPECT_EQ(GameObject::Find("Go_LanguageManager/Child"), &child);
    // Only the child was passed to DontDestroyOnLoad, so the keeper's scene name proves that its
    // root moved too.
    EXPECT_EQ(keeper.scene().name, "DontDestroyOnLoad");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MapSence");
}

TEST_F(Scenes, LoadSceneDuringAFrameSwitchesAtItsEnd) {
    struct Loader : Component {
        bool sawOldScene = false;
        void Update() override {
            // The request only queues the switch, so the old scene is still active on the next
            // line and this component is not destroyed while its own Update runs.
            SceneManager::LoadScene(1);
            sawOldScene = SceneManager::GetActiveScene().name == "Title";
        }
    };
    Loader& loader = GameObject::Create("Loader").AddComponent<Loader>();
    // The Loader belongs to Title and dies with it, so after the frame only the Ref may be asked;
    // the plain reference dangles.
    Ref<Loader> ref(loader);
    Frames(1); // Start is this frame; the Update loads
    EXPECT_FALSE(ref);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MapSence");
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6);
}

TEST_F(Scenes, UnknownScenesAreRefusedWithAnError) {
    Debug::Capture capture;
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(7);
    AsyncOperation op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_FALSE(op);
    EXPECT_TRUE(op.isDone()); // nobody waits on it forever
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Title");
    // One error for each refused request: by name, by index 7, and the async one.
    EXPECT_EQ(capture.Count(Debug::Level::Error), 3);
    EXPECT_TRUE(capture.ContainsError("Nowhere"));
}

TEST_F(Scenes, AsyncLoadsRunInTheOrderMade) {
    AsyncOperation first = SceneManager::LoadSceneAsync(1);
    first.SetAllowSceneActivation(false);
    AsyncOperation second = SceneManager::LoadSceneAsync(2);
    Frames(3);
    EXPECT_FALSE(second.isDone()); // waits behind the held one
    first.SetAllowSceneActivation(true);
    // One frame is enough for both: the first load activates, then the second, which nothing
    // holds, follows in the same frame and leaves LevelScene active.
    Frames(1);
    EXPECT_TRUE(first.isDone() && second.isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "LevelScene");
}

} // namespace
