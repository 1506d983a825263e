// The archer rig: the equipment skinner's merge and mounts, the draw animation's sounds and bow effects,
// and the third-person figure's skinner.
#include <any>
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "data/UserData.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "gameplay/BowEff122.h"
#include "gameplay/BowEffCommon.h"
#include "gameplay/CombineHero.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"

using engine::GameObject;
using engine::Transform;

namespace {

// Keeps order and repeats, so a bone used by two meshes appears twice in the result. Entries must
// not be null, since each one is dereferenced for its name.
std::vector<std::string> Names(const std::vector<Transform*>& ts) {
    std::vector<std::string> out;
    for (Transform* t : ts) out.push_back(t->gameObject()->name());
    return out;
}

// Stands in for a bow effect and writes down, in order, what the rig tells it through
// ModelEffBase. It has to be a component as well, because the rig finds its effect script on the
// object it is handed.
class EffectProbe : public engine::MonoBehaviour, public ModelEffBase {
public:
    void FadeOutEff() override { calls.push_back("fade"); }
    void ResumeEff() override { calls.push_back("resume"); }
    std::vector<std::string> calls;
};

// Sound requests sent with "PLAY_EFFECT".
struct SoundLog {
    // The callback captures this, so the log must stay where it was built and must unregister
    // before it dies. Only sounds requested during its lifetime are recorded.
    SoundLog() {
        UnsafeMsgCenter::Instance().Register(MessageDefine::PLAY_EFFECT,
                                             funmsg(this, "snd", [this](const MsgData& d) {
                                                 // The pointer form of any_cast gives null for a
                                                 // message of another type, so such a message is
                                                 // skipped instead of throwing.
                                                 if (const MicData* m = std::any_cast<MicData>(&d))
                                                     clips.push_back(m->path);
                                             }));
    }
    ~SoundLog() {
        // The callable passed here is a new, empty one. Only the owner and the name "snd" are the
        // same as at registration, so both must be kept equal in the two places.
        UnsafeMsgCenter::Instance().Remove(MessageDefine::PLAY_EFFECT,
                                           funmsg(this, "snd", [](const MsgData&) {}));
    }
    std::vector<std::string> clips;
};

}  // namespace

class ArcherRigTest : public ShotTest {};

TEST_F(ArcherRigTest, TheHandMergesTheBowsMeshesInOrderAndMountsArrowSightAndCameraAnchor) {
    ShotScene& s = Scene();
    ShotScene::Frame();
    GameObject* rig = s.breath()->gameObject();
    auto* combine = rig->GetComponent<CombineHand>();
    // The trailing underscore is added by the merge; the figure's "hero" likewise becomes "hero_"
    // further down.
    EXPECT_EQ(rig->name(), "bones_");

    auto* skin = rig->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->sharedMesh, nullptr);
    EXPECT_EQ(skin->sharedMesh->subMeshes,
              (std::vector<std::string>{"limb_upper", "limb_lower", "grip", "string"}));
    std::vector<std::string> materials;
    for (auto& m : skin->sharedMaterials) materials.push_back(m->name());
    EXPECT_EQ(materials, (std::vector<std::string>{"gong_101_upper", "gong_101_lower", "gong_101_grip",
                                                   "gong_101_string"}));
    // Bones are appended mesh by mesh without removing repeats, so bow_up and bow_down occur
    // twice. The last three are the string's, in the order the chain part below names them.
    EXPECT_EQ(Names(skin->bones), (std::vector<std::string>{"bow_grip", "bow_up", "bow_down", "bow_up",
                                                            "bow_string", "bow_down"}));
    for (Transform* bone : skin->bones)
        EXPECT_TRUE(bone->IsChildOf(rig->transform())) << bone->gameObject()->name();
    // What the renderer draws of it: the bow on the upper limb's colour with the grip's, and the string.
    const auto& parts = skin->sharedMesh->parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].kind, engine::MeshPart::Kind::Bow);
    // These numbers index subMeshes above: 0 is limb_upper, 2 is grip and 3 is string. The lower
    // limb, 1, gets no part of its own, so reordering the merge would shift the colours.
    EXPECT_EQ(parts[0].subMesh, 0);
    EXPECT_EQ(parts[0].accentSubMesh, 2);
    EXPECT_EQ(parts[1].kind, engine::MeshPart::Kind::Chain);
    EXPECT_EQ(parts[1].subMesh, 3);
    EXPECT_EQ(parts[1].bones, (std::vector<std::string>{"bow_up", "bow_string", "bow_down"}));
    // The bow template was only read: nothing of it is left in the scene.
    EXPECT_EQ(GameObject::Find("gong_101(Clone)"), nullptr);
    EXPECT_EQ(GameObject::Find("SkinCollector"), nullptr);

    ASSERT_NE(combine->arrow, nullptr);
    EXPECT_EQ(combine->arrow->transform()->parent()->gameObject()->name(), "J");
    // With no offset from its mount, the arrow's world position is that of "J", and
    // GetHandArrowPos must report the same point.
    EXPECT_EQ(combine->arrow->transform()->localPosition(), engine::Vector3::zero());
    EXPECT_EQ(combine->arrow->name(), "arrow_201(Clone)");
    EXPECT_EQ(s.breath()->GetHandArrowPos(), combine->arrow->transform()->position());
    ASSERT_NE(combine->miaozhun, nullptr);
    EXPECT_EQ(combine->miaozhun->transform()->parent()->gameObject()->name(), "miaozhun");
    ASSERT_NE(s.breath()->GetZhunxing(), nullptr);
    EXPECT_EQ(s.breath()->GetZhunxing()->gameObject()->name(), "zhongxindian");
    ASSERT_NE(s.breath()->GetCamera(), nullptr);
    EXPECT_EQ(s.breath()->GetCamera()->gameObject()->name(), "cameraPos");
    // The camera anchor hangs under the sight's centre point, so whatever moves that point carries
    // the anchor along.
    EXPECT_EQ(s.breath()->GetCamera()->parent(), s.breath()->GetZhunxing());
}

TEST_F(ArcherRigTest, MergingTakesEntriesInInsertionOrderAndTheFirstActiveBoneOfEachName) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    // An inactive object does not count as a bone, even though its name is asked for below.
    GameObject::Create("b", root->transform())->SetActive(false);
    GameObject* c = GameObject::Create("c", root->transform());
    GameObject::Create("a", c->transform());  // a later "a" is not taken

    auto mesh = [](std::vector<std::string> parts) {
        auto m = std::make_shared<engine::Mesh>();
        m->subMeshes = std::move(parts);
        return m;
    };
    auto mat = [](const char* name) {
        auto m = std::make_shared<engine::Material>("Standard");
        m->SetName(name);
        return m;
    };
    // "zeta" stands before "alpha" on purpose: a container sorted by key would swap them and fail
    // the checks on sub-meshes and materials.
    SkinMeshDictionary skins = {
        {"zeta", SkinMeshInfo{{mat("z")}, mesh({"z0"}), {"c", "b", "a"}}},
        {"alpha", SkinMeshInfo{{mat("a1"), mat("a2")}, mesh({"a0", "a1"}), {"a", "missing"}}},
    };
    CombineHand::Generate(root, skins);
    auto* skin = root->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->sharedMesh->subMeshes, (std::vector<std::string>{"z0", "a0", "a1"}));
    // Names without an active object are dropped and leave no null entry. Here c, b, a gives c, a
    // because b is inactive, and a, missing gives a, which makes three bones from five names.
    EXPECT_EQ(skin->bones, (std::vector<Transform*>{c->transform(), a->transform(), a->transform()}));
    // Materials run parallel to the sub-meshes: z for z0, a1 for a0 and a2 for a1.
    ASSERT_EQ(skin->sharedMaterials.size(), 3u);
    EXPECT_EQ(skin->sharedMaterials[0]->name(), "z");
    EXPECT_EQ(skin->sharedMaterials[2]->name(), "a2");
}

TEST_F(ArcherRigTest, TheDrawPlaysItsSoundOnceAndTheRigWithoutAnimatorDoesNothing) {
    ShotScene& s = Scene();
    ShotScene::Frame();
    // Created after the scene's first frame, so that sounds of the set-up cannot get into the
    // list.
    SoundLog sounds;
    s.breath()->LaKai(true);
    // A repeated draw while already drawing must stay silent: three calls in a row leave just two
    // sounds, one for the draw and one for the release.
    s.breath()->LaKai(true);
    s.breath()->Shoot();
    EXPECT_EQ(sounds.clips, (std::vector<std::string>{"pull", "fly"}));

    GameObject* bare = GameObject::Create("bare");
    // This Breath has no animator beside it, which is the case under test. The effect is handed
    // over before the first frame, as on a complete rig.
    auto* breath = bare->AddComponent<Breath>();
    GameObject* eff = GameObject::Create("eff");
    auto* probe = eff->AddComponent<EffectProbe>();
    breath->AddBowEff(eff->transform());
    ShotScene::Frame();
    breath->Idle();
    breath->LaKai(true);
    // Shows that the effect was found, so the empty call list below means the rig held back, not
    // that it had nothing to call.
    EXPECT_EQ(breath->bowEffScript, probe);
    EXPECT_EQ(probe->calls, std::vector<std::string>{});
    // The log still listens here, so the two sounds are those of the first rig and the bare one
    // added none.
    EXPECT_EQ(sounds.clips.size(), 2u);
}

TEST_F(ArcherRigTest, BowsFrom122OnCarryTheirEffectWhichFadesWhileDrawing) {
    struct Case {
        int bow;
        bool effect;
        bool smoke;
    };
    // The three bows cover the three kinds: 121 has no effect, 122 has the smoke script and 125
    // the common one.
    const Case cases[] = {{121, false, false}, {122, true, true}, {125, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bow);
        // Clears the scene of the previous bow, so that each case starts from an empty one.
        engine::Engine::Reset();
        ShotSceneOptions o;
        o.bow = c.bow;
        ShotScene& s = Scene(o);
        ShotScene::Frames(2);
        Transform* root = s.breath()->bowEffRoot;
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->childCount(), c.effect ? 1 : 0);
        EXPECT_EQ(s.breath()->bowEffScript != nullptr, c.effect);
        if (!c.effect) continue;
        EXPECT_EQ(root->GetChild(0)->gameObject()->name(), "gong_eff_" + std::to_string(c.bow) + "(Clone)");
        // An effect carries the common script exactly when it is not the smoke one, so bow 125
        // must have it and bow 122 must not.
        EXPECT_EQ(root->GetChild(0)->gameObject()->GetComponent<BowEffCommon>() != nullptr, !c.smoke);
        auto* eff = root->GetChild(0)->gameObject()->GetComponent<BowEff122>();
        if (!c.smoke) continue;
        ASSERT_NE(eff, nullptr);
        EXPECT_TRUE(eff->smoke->isEmitting());
        // The smoke stops while the string is held and comes back after the release. The frames in
        // between let the touch travel through the shooter to the effect.
        s.Press();
        ShotScene::Frames(3);
        EXPECT_FALSE(eff->smoke->isEmitting());
        s.Release();
        ShotScene::Frames(3);
        EXPECT_TRUE(eff->smoke->isEmitting());
    }
}

TEST_F(ArcherRigTest, TheFigureMergesTheEquippedBowInWhiteAndHoldsAnArrowOnEveryL1) {
    ShotScene::LoadEquipment();
    // The merged bow comes from the equipped id, 103, while SetBowId below passes 122. The two
    // differ so that the checks can tell which id drives what.
    UserData::GetInstance()->EquipedBowId = 103;
    UserData::GetInstance()->EquipedArrowId = 205;
    GameObject* figure = GameObject::Create("hero");
    GameObject* effRoot = GameObject::Create("eff_root", figure->transform());
    GameObject* left = GameObject::Create("L1", figure->transform());
    GameObject* hidden = GameObject::Create("holder", figure->transform());
    // The second L1 sits under an inactive parent and must still get its arrow, unlike the bone
    // search, which passes over inactive objects.
    GameObject* right = GameObject::Create("L1", hidden->transform());
    hidden->SetActive(false);
    // The only bone of the bow that this figure has, so the merged list shrinks to this single
    // entry.
    GameObject::Create("bow_grip", figure->transform());
    auto* hero = figure->AddComponent<CombineHero>();
    hero->effRoot = effRoot->transform();
    hero->SetBowId(122);
    ShotScene::Frame();

    // The effect follows the id given to SetBowId: bow 103 is below 122 and has no effect
    // template, so this child can only come from 122.
    EXPECT_EQ(effRoot->transform()->childCount(), 1);
    auto* skin = figure->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->sharedMaterials.size(), 4u);
    EXPECT_EQ(skin->sharedMaterials[0]->name(), "gong_103_upper");
    for (auto& m : skin->sharedMaterials) EXPECT_EQ(m->color(), engine::Color::white());
    EXPECT_EQ(Names(skin->bones), std::vector<std::string>{"bow_grip"});
    EXPECT_EQ(figure->name(), "hero_");
    ASSERT_EQ(left->transform()->childCount(), 1);
    ASSERT_EQ(right->transform()->childCount(), 1);
    EXPECT_EQ(left->transform()->GetChild(0)->gameObject()->name(), "arrow_205(Clone)");
    // Every mount gets its own arrow, but the field holds one: the last mounted, here the one
    // under the second L1.
    EXPECT_EQ(hero->arrow, right->transform()->GetChild(0)->gameObject());
    EXPECT_TRUE(hero->Combined());
}

TEST_F(ArcherRigTest, EveryConfiguredBowArrowAndSightHasATemplateWithTheChildrenTheRigUses) {
    ShotScene::LoadEquipment();
    // Without this an empty item table would let the loop below pass with nothing checked.
    ASSERT_FALSE(GameData::GetInstance()->ItemData.empty());
    for (const auto& [id, category] : GameData::GetInstance()->ItemData) {
        SCOPED_TRACE(id);
        // The id alone picks the kind: below 200 a bow, 200 to 299 an arrow, from 300 a sight. So
        // 103 loads gong_103 and 205 loads arrow_205.
        std::string path = id < 200   ? "prefab/bow/gong_" + std::to_string(id)
                           : id < 300 ? "prefab/arrow/arrow_" + std::to_string(id)
                                      : "prefab/miaozhun/maozhun_" + std::to_string(id);
        auto tmpl = engine::Resources::Load<engine::GameObjectTemplate>(path);
        ASSERT_NE(tmpl, nullptr) << path;
        GameObject* go = engine::Instantiate(*tmpl);
        ASSERT_NE(go, nullptr);
        if (id < 200) {
            EXPECT_EQ(go->GetComponentsInChildren<engine::SkinnedMeshRenderer>().size(), 2u);
            // Checked both ways: a bow from 122 on must have an effect template, and a lower one
            // must have none.
            EXPECT_EQ(engine::Resources::Load<engine::GameObjectTemplate>("prefab/bow/gong_eff_" +
                                                                          std::to_string(id)) != nullptr,
                      id >= 122);
        } else if (id < 300) {
            EXPECT_NE(go->transform()->Find("head"), nullptr);
            EXPECT_NE(go->transform()->Find("rotate"), nullptr);
        } else {
            EXPECT_NE(go->transform()->Find("zhongxindian"), nullptr);
        }
        EXPECT_FALSE(go->GetComponentsInChildren<engine::Renderer>().empty());
        // Removed at once instead of at a frame's end, as no frame runs in this loop and the
        // instances would pile up.
        engine::Object::DestroyImmediate(go);
    }
}
