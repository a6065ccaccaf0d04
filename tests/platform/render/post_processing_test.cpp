#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/render/post_processing.h"
#include "platform/render/rendering.h"

namespace fw::platform {
namespace {

using PostProcessingTest = test::EngineTest;

TEST_F(PostProcessingTest, TheRendererSeesWhatTheGameSwitches) {
    auto& post = NewObject("Main Camera").AddComponent<PostProcessing>();
    PostEffects& fx = PostEffects::Current();
    EXPECT_FALSE(fx.colorGrading);
    EXPECT_FALSE(fx.bloom);
    post.colorGrading.enabled = true;
    post.colorGrading.postExposure = 1.5f;
    post.bloom.enabled = true;
    Frames(1);
    EXPECT_TRUE(fx.colorGrading);
    EXPECT_FLOAT_EQ(fx.postExposure, 1.5f);
    EXPECT_TRUE(fx.bloom);
    // Disabling the stack turns both effects off; enabling it again brings them back at once.
    post.SetEnabled(false);
    EXPECT_FALSE(fx.colorGrading);
    EXPECT_FALSE(fx.bloom);
    post.SetEnabled(true);
    EXPECT_TRUE(fx.colorGrading);
    EXPECT_TRUE(fx.bloom);
    // A broken exposure value is ignored (and said once), the last good one stays.
    post.colorGrading.postExposure = std::nanf("");
    post.Publish();
    EXPECT_FLOAT_EQ(fx.postExposure, 1.5f);
    EXPECT_EQ(LoggedWith({"post-exposure"}), 1);
}

}  // namespace
}  // namespace fw::platform
