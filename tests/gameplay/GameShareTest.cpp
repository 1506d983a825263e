/*
 * Checks the values the play modes share as statics, and the record of one shot in its JSON and
 * text forms. Because the statics keep their values between uses, the engine reset has to put them
 * back. The last test follows the player's downloaded picture from the download callback into the
 * shared state.
 */
#include <gtest/gtest.h>

#include "engine/Json.h"
#include "gameplay/GameShare.h"
#include "gameplay/OneShotData.h"
#include "net/BackgroundDownload.h"
#include "support/EngineFixture.h"

class GameShareTest : public EngineTest {};

TEST_F(GameShareTest, OnlyTheThreeDuelModesArePvp) {
    const struct {
        int mode;
        bool pvp;
    } cases[] = {{1, false}, {2, false}, {3, true}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        GameShare::CurMode = c.mode;
        EXPECT_EQ(GameShare::IsPvpMode(), c.pvp) << "mode " << c.mode;
    }
}

TEST_F(GameShareTest, EngineResetRestoresTheStartingValues) {
    // Each value set here differs from its starting one, so a field the reset misses shows up
    // below.
    GameShare::CurMode = 4;
    GameShare::moveSpeed = -3;
    GameShare::HitCollider = true;
    GameShare::HitDistance = 2;
    GameShare::entryIndex = 6;
    engine::Engine::Reset();
    EXPECT_EQ(GameShare::CurMode, 1);
    EXPECT_FLOAT_EQ(GameShare::moveSpeed, 1.0f);
    EXPECT_FALSE(GameShare::HitCollider);
    EXPECT_FLOAT_EQ(GameShare::HitDistance, 0.0f);
    EXPECT_EQ(GameShare::entryIndex, 1);
    EXPECT_TRUE(GameShare::isWin);
    EXPECT_EQ(GameShare::HitTarget.Get(), nullptr);
}

TEST_F(GameShareTest, ShotRecordWritesItsFourKeysInOrderAndReadsBack) {
    OneShotData shot;
    shot.valid = true;
    shot.result = 9;
    shot.distance = 0.125f;
    shot.angle = 270;
    std::string json = engine::JsonUtility::ToJson(shot);
    // Whole floats keep a decimal in JSON, 270.0, while integers do not. The distance 0.125 is
    // exact in binary, so its text has no rounding tail.
    EXPECT_EQ(json, R"({"valid":true,"result":9,"distance":0.125,"angle":270.0})");
    OneShotData back;
    ASSERT_TRUE(engine::JsonUtility::TryFromJson(json, back));
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.result, 9);
    EXPECT_FLOAT_EQ(back.distance, 0.125f);
    EXPECT_FLOAT_EQ(back.angle, 270.0f);
}

TEST_F(GameShareTest, ShotRecordTextNamesTheFourFields) {
    OneShotData timeOut;
    timeOut.result = -1;
    timeOut.distance = -1;
    timeOut.angle = -1;
    // Unlike the JSON, this text prints a whole float without a decimal, -1, and capitalises the
    // truth value.
    EXPECT_EQ(timeOut.ToString(), "Valid: False, Result: -1, Distance: -1, Angle: -1");
    OneShotData hit;
    hit.valid = true;
    hit.result = 11;
    hit.distance = 0.05f;
    hit.angle = 90.5f;
    EXPECT_EQ(hit.ToString(), "Valid: True, Result: 11, Distance: 0.05, Angle: 90.5");
}

TEST_F(GameShareTest, ThePlayersOwnDownloadedPictureIsTheOneThePlayModesShow) {
    // The handler must already be in place without any set-up by this test.
    ASSERT_TRUE(BackgroundDownload::OwnHeadDownloaded.IsSet());
    auto picture = std::make_shared<engine::Texture2D>(2, 2);
    BackgroundDownload::OwnHeadDownloaded(picture);
    // Compares pointers: the very texture that was passed in is shared, not a copy of it.
    EXPECT_EQ(GameShare::player1Tex, picture);
}
