// The map's star bar: its progress over the star-reward steps and the claiming of its boxes.
#include "campaign/MapWindow.h"

#include <algorithm>
#include <string>

#include "campaign/StarRecords.h"
#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Material.h"
#include "gameplay/GameShare.h"
#include "net/AcceptedAnswer.h"
#include "rewards/RewardCache.h"
#include "net/HttpNetWork.h"
#include "rewards/ChestGrant.h"
#include "rewards/OpenBoxWindow.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"

using M = MessageDefine;

namespace {

// Makes a new material on every call, so the gray value set for one box picture does not reach the
// others, as it would through a shared material.
std::shared_ptr<engine::Material> GrayMaterial(float grayScale) {
    auto m = std::make_shared<engine::Material>("UI/Gray");
    m->SetFloat("_UseUIGrayScale", grayScale);
    return m;
}

}  // namespace

// ---------------------------------------------------------------- star progress

int MapWindow::GennrateMiniLevel() const {
    // Gives the 1-based number of the first unclaimed box, or 0 without star data. The loop leaves
    // out the last entry, so the last number comes back both when that box is next and when
    // everything is claimed: 40 claimed entries give 40, not 41.
    const auto& star = RewardCache::Instance()->starData;
    if (!star || star->levels.empty()) return 0;
    const int count = static_cast<int>(star->levels.size());
    for (int i = 0; i < count - 1; ++i)
        if (!star->levels[i].claimed) return i + 1;
    return count;
}

// Uses find, so asking for an unknown box adds no row to the shared table and gives 0 stars.
// Missing rows can leave a page without any span, which is why InitStarProgress tests the span
// before it divides.
int MapWindow::Threshold(int box) const {
    const auto& rows = GameData::GetInstance()->StarDataDic;
    auto it = rows.find(box);
    return it != rows.end() ? it->second.star : 0;
}

int MapWindow::Quality(int box) const {
    const auto& rows = GameData::GetInstance()->StarDataDic;
    auto it = rows.find(box);
    return it != rows.end() ? it->second.quality : 0;
}

// Box numbers start at 1 and the list at 0. A number outside the list, or missing star data,
// counts as not claimed.
bool MapWindow::Claimed(int box) const {
    const auto& star = RewardCache::Instance()->starData;
    return star && box >= 1 && box <= static_cast<int>(star->levels.size()) && star->levels[box - 1].claimed;
}

// Gives a box one of three looks: not reached is closed and gray, reached but unclaimed is closed,
// coloured and clickable, reached and claimed is open and gray.
void MapWindow::PaintBox(engine::Button* box, engine::Image* img, int boxNumber, bool reached) {
    const int q = Quality(boxNumber);
    // Quality 1 is entry 0. A quality of 0, which Quality returns for a box without a row, or one
    // past the list gives null, and the picture then stays as it is.
    auto pick = [q](const std::vector<std::shared_ptr<engine::Sprite>>& list) {
        return q >= 1 && q <= static_cast<int>(list.size()) ? list[q - 1] : nullptr;
    };
    // The closed picture is set first each time because the same widgets serve one page after
    // another; an open chest would otherwise stay when the page moves on.
    if (auto closed = pick(sps)) img->SetSprite(closed);
    const bool claimable = reached && !Claimed(boxNumber);
    if (reached && !claimable) {
        if (auto open = pick(spsOpen)) img->SetSprite(open);
    }
    box->SetInteractable(claimable);
    img->SetMaterial(GrayMaterial(claimable ? 0.0f : 1.0f));
}

void MapWindow::InitStarProgress() {
    const auto& star = RewardCache::Instance()->starData;
    if (!star) return;
    const int m = GennrateMiniLevel();
    // Boxes are shown in pages of three, and the first unclaimed one picks the page: m = 5 gives g
    // = 1, which shows boxes 4, 5 and 6.
    const int g = m > 0 ? (m - 1) / 3 : 0;
    const int S = star->star;
    const float w = progressBar->rectTransform()->rect().width;
    progressBar->SetFillAmount(0.0f);
    // Pages 0 to 11 cover boxes 1 to 36. From box 37 on, g is 12 or more and the single-box layout
    // below takes over.
    if (g < 12) {
        box1Level = 3 * g + 1;
        box2Level = 3 * g + 2;
        box3Level = 3 * g + 3;
        for (engine::Button* b : {box1, box2, box3}) b->gameObject()->SetActive(true);
        // The page's bar starts at the last threshold of the page before it; the first page starts
        // at 0 stars.
        const int b = g == 0 ? 0 : Threshold(3 * g);
        const int t1 = Threshold(box1Level), t2 = Threshold(box2Level), t3 = Threshold(box3Level);
        const float d = static_cast<float>(t3 - b);
        // With a base of 10, a last threshold of 40 and 25 stars, the fill is 15 / 30 = 0.5. The
        // clamp matters when the stars already exceed this page because boxes on it are still
        // unclaimed.
        const float fill = d > 0.0f ? std::clamp((S - b) / d, 0.0f, 1.0f) : 1.0f;
        engine::DOFillAmount(progressBar, fill, 0.5f)->SetEase(engine::Ease::Linear);
        // Boxes 1 and 2 stand at their thresholds' share of the bar: 20 stars on a bar from 10 to
        // 40 and 700 wide lies at about 233. Box 3 is the bar's end, where the template has put
        // it.
        if (d > 0.0f) {
            box1->rectTransform()->SetAnchoredPosition(
                {(t1 - b) / d * w, box1->rectTransform()->anchoredPosition().y});
            box2->rectTransform()->SetAnchoredPosition(
                {(t2 - b) / d * w, box2->rectTransform()->anchoredPosition().y});
        }
        num1->SetText(std::to_string(t1));
        num2->SetText(std::to_string(t2));
        num3->SetText(std::to_string(t3));
        // Tested from the top down, which relies on thresholds rising along the page: 35 stars
        // against 20, 30 and 40 give 2.
        const int reached = S >= t3 ? 3 : S >= t2 ? 2 : S >= t1 ? 1 : 0;
        PaintBox(box1, img1, box1Level, reached >= 1);
        PaintBox(box2, img2, box2Level, reached >= 2);
        PaintBox(box3, img3, box3Level, reached >= 3);
        starNum->SetText(std::to_string(S) + "/" + std::to_string(t3));
        return;
    }
    // Past the three-box pages one box shows at a time: the first one not yet claimed.
    box1Level = box2Level = box3Level = m;
    // The third widget is the one kept because it sits at the right end of the bar, where a single
    // step ends. The page branch above turns the other two on again.
    box1->gameObject()->SetActive(false);
    box2->gameObject()->SetActive(false);
    box3->gameObject()->SetActive(true);
    const int b = Threshold(m - 1), t = Threshold(m);
    // The bar covers one step here: 105 stars between 100 and 120 fill a quarter. A step without
    // width counts as full instead of dividing by zero.
    const float fill = t > b ? static_cast<float>(S - b) / static_cast<float>(t - b) : 1.0f;
    engine::DOFillAmount(progressBar, fill, 0.5f)->SetEase(engine::Ease::Linear);
    num3->SetText(std::to_string(t));
    PaintBox(box3, img3, m, S >= t);
    starNum->SetText(std::to_string(S) + "/" + std::to_string(t));
}

// ---------------------------------------------------------------- star boxes

void MapWindow::OnClickBox1() {
    // The number is read at the click, since InitStarProgress gives the same button other boxes as
    // the pages move on.
    ClaimBox(box1Level);
}
void MapWindow::OnClickBox2() {
    ClaimBox(box2Level);
}
void MapWindow::OnClickBox3() {
    ClaimBox(box3Level);
}

void MapWindow::ClaimBox(int box) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (!HttpNetWork::isLogin) {
        using engine::LocalizationManager;
        TipsDoubleButtonWindow::Ask(LocalizationManager::GetTranslation("Lose connection,please login!"),
                        LocalizationManager::GetTranslation("Login"),
                        LocalizationManager::GetTranslation("Cancel"), [] { UnsafeMsgCenter::Instance().RunListener(M::Msg_ReLogin); }, {}, false);
        return;
    }
    // Kept in the window because a retry sends the same number again and OnGetReward needs it to
    // know which box to mark.
    getBoxIndex = box;
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    RequestReward();
}

// Kept apart from ClaimBox so that a retry can send the request again by itself. The mode goes out
// less one, so mode 1 is sent as "0", while the box number stays 1-based.
void MapWindow::RequestReward() {
    HttpNetWork::GetInstance()->GetStarReward(
        std::to_string(GameShare::CurMode - 1), std::to_string(getBoxIndex),
        NetCallback(this, [this](NetResponse r) { OnGetReward(std::move(r)); }));
}

void MapWindow::OnGetReward(NetResponse response) {
    // Ended before the answer is looked at, so that success and failure both release the wait; a
    // retry begins a new one.
    waiting_.End();
    StarRewardCondom answer;
    const bool ok =
        AcceptedAnswer::Read(response, answer, "MapWindow: star box", {{"data.reward", AnswerField::Object}});
    UIManager* ui = UIManager::Instance();
    if (!ok) {
        if (!ui) return;
        // The dialog can outlast the map, so its button holds a handle and does nothing once the
        // map is gone.
        engine::Handle<MapWindow> self(this);
        TipsDoubleButtonWindow::Ask(response.Error, engine::LocalizationManager::GetTranslation("Retry"),
                                    engine::LocalizationManager::GetTranslation("Cancel"),
                                    [self] {
                                        if (MapWindow* map = self.Get()) {
                                            map->waiting_.Begin(WaitingHold::kRequestLimitSeconds);
                                            map->RequestReward();
                                        }
                                    },
                                    {});
        return;
    }
    // The cached entry must be marked before InitStarProgress runs, or the repaint would still
    // find the box unclaimed and leave it clickable. Claiming box 3 as the last of its page moves
    // the bar on to boxes 4 to 6.
    if (auto& star = RewardCache::Instance()->starData;
        star && getBoxIndex >= 1 && getBoxIndex <= static_cast<int>(star->levels.size()))
        star->levels[getBoxIndex - 1].claimed = true;
    InitStarProgress();
    // Granted before the check for the UIManager, so without one only the opening window is left
    // out.
    const OpenBoxReward reward = ChestGrant::Grant(answer.data.reward, "MapWindow: star box");
    if (!ui) return;
    // Goes by getBoxIndex and not by the widgets' numbers, which the repaint above may just have
    // moved to the next page.
    const int kind = GetLevelByQuality(Quality(getBoxIndex));
    ui->Show(UIWindowName::OpenBox, true, [reward, kind](BaseWindow* w) {
        if (auto* box = dynamic_cast<OpenBoxWindow*>(w)) {
            box->rewardData = reward;
            box->box = kind;
        }
    });
}
