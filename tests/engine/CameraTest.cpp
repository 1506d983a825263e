/*
 * Checks camera lookup, projection and recorded rendering against a 1080 by 1920 screen. The
 * camera starts unrotated at the origin, looking along +z, so expected pixels follow from the
 * screen size and field of view. Screen points carry the distance from the camera in z, which is
 * what lets them be turned back into world points.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

class CameraTest : public EngineTest {
protected:
    Camera* cam = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainCameraIsTheTaggedOne) {
    GameObject::Create("other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // With the tagged camera inactive, the lookup falls back to the untagged one instead of
    // returning null.
    cam->gameObject()->SetActive(false);
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(Camera::main(), cam);
}

TEST_F(CameraTest, WorldToScreenHasOriginBottomLeftAndRoundTrips) {
    // A point on the view axis lands at half the screen size: 1080 / 2 = 540 and 1920 / 2 = 960.
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 540, 1e-2f);
    EXPECT_NEAR(centre.y, 960, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    Vector3 up = cam->WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(up.y, 960);
    // At fov 60 the top edge is at tan(30) * distance.
    Vector3 top = cam->WorldToScreenPoint({0, std::tan(30 * Mathf::Deg2Rad) * 10, 10});
    EXPECT_NEAR(top.y, 1920, 0.5f);
    Vector3 back = cam->ScreenToWorldPoint({100, 200, 7});
    Vector3 again = cam->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 100, 1e-2f);
    EXPECT_NEAR(again.y, 200, 1e-2f);
    cam->SetFieldOfView(30);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, up.y);  // zooming in spreads the image
}

TEST_F(CameraTest, ScreenPointRayPassesThroughTheWorldPoint) {
    cam->transform()->SetPosition({1, 2, -3});
    cam->transform()->SetLocalEulerAngles({10, 20, 0});
    Vector3 world{4, 1, 12};
    Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(world));
    Vector3 toPoint = (world - ray.origin).normalized();
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(toPoint, ray.direction), 1.0f, 1e-5f);
}

TEST_F(CameraTest, RenderTextureRecordsWhatTheCameraWouldDraw) {
    auto tex = std::make_shared<RenderTexture>(256, 256);
    cam->targetTexture = tex;
    auto* box = GameObject::Create("box");
    box->transform()->SetPosition({0, 0, 5});
    box->AddComponent<MeshRenderer>();
    auto* behind = GameObject::Create("behind");
    behind->transform()->SetPosition({0, 0, -5});
    behind->AddComponent<MeshRenderer>();
    cam->Render();
    EXPECT_EQ(tex->drawn, (std::vector<std::string>{"box"}));
    // The aspect comes from the 256 by 256 target, not from the screen, which would give 0.5625.
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}
