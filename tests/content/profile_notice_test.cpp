// The driving screen tells the player, once and for a few seconds, that the profile on disk
// could not be used; a profile that opened well shows nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "frontend/profile_notice.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

// Opens a profile database in a temporary folder of its own, loads the main scene and looks at the
// notice's panel and text. OpenWithKey serves both tests, and the key path sets them apart: a
// folder cannot be read as a key file, while a file path in the fresh folder opens well.
class ProfileNoticeTest : public test::GameSceneTest {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fw_profile_notice_XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so the string must be writable and
        // root_ is taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // The current database is a bare pointer into db_, so it is cleared before db_ is
        // destroyed.
        platform::ProfileDatabase::SetCurrent(nullptr);
        db_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void OpenWithKey(const fs::path& key) {
        platform::ProfileDatabase::Options options;
        options.keyFile = key;
        db_ = platform::ProfileDatabase::Open(root_ / "data", options);
        platform::ProfileDatabase::SetCurrent(db_.get());
        // The language is fixed before the scene loads, because the test looks for English words.
        platform::PlainPrefs::SetString(Prefs::kLang, "en");
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        Frames(2);
    }
    platform::GameObject* Panel() {
        return engine.scene().Find(std::string(paths::kProfileNotice) + "/Panel");
    }
    std::string Text() {
        auto* o = engine.scene().Find(std::string(paths::kProfileNotice) + "/Panel/Text");
        auto* text = o ? o->GetComponent<platform::Text>() : nullptr;
        return text ? text->text : "";
    }

    fs::path root_;
    std::unique_ptr<platform::ProfileDatabase> db_;
};

TEST_F(ProfileNoticeTest, AProfileThatCannotBeUsedIsSaidOnScreenForAFewSeconds) {
    const fs::path folderAsKey = root_ / "key";
    fs::create_directories(folderAsKey);
    OpenWithKey(folderAsKey);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_NE(Text().find("will not be saved"), std::string::npos) << Text();
    Seconds(static_cast<float>(ProfileNotice::kShowSeconds) + 1);
    EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(ProfileNoticeTest, AProfileThatOpenedWellShowsNothing) {
    OpenWithKey(root_ / "data" / "profile.key");
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->activeSelf());
}

}  // namespace
}  // namespace fw
