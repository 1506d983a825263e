// The epic items of the equipment panels are bought through the store purchase flow: each panel gets the
// epic-item member of PurchaseFlow the first time its Buy is pressed, listening from then until the panel
// is gone. A grant adds the item (no red dot) and the panel rebuilds its lists.
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "shop/EquipShopPanel.h"
#include "shop/EquipShopWindow.h"
#include "shop/PurchaseFlow.h"

namespace {

struct PanelFlow {
    engine::Handle<EquipShopPanel> panel;
    std::unique_ptr<PurchaseFlow> flow;
};

std::vector<PanelFlow>& Flows() {
    static std::vector<PanelFlow> flows;
    return flows;
}

// "Epic_bow_1999" for the bow's product, by the kind and the price in cents.
std::string DesignEvent(const EquipShopPanel& panel, int cents) {
    const char* kind = panel.member->kind == EquipKind::Bow     ? "bow"
                       : panel.member->kind == EquipKind::Arrow ? "arrow"
                                                                : "sight";
    return std::string("Epic_") + kind + "_" + std::to_string(cents);
}

PurchaseFlow* FlowOf(EquipShopPanel* panel) {
    auto& flows = Flows();
    // A flow whose panel is gone and that waits for nothing more is dropped.
    std::erase_if(flows, [](const PanelFlow& f) {
        return !f.panel.Get() && f.flow->State() == PurchaseState::Idle;
    });
    for (PanelFlow& f : flows)
        if (f.panel.Get() == panel) return f.flow.get();
    engine::Handle<EquipShopPanel> handle(panel);
    PurchasePolicy p;
    p.kind = PurchaseKind::EpicItem;
    p.designEvent = [handle](const PurchaseOrder& order) {
        EquipShopPanel* owner = handle.Get();
        return owner && owner->member ? DesignEvent(*owner, order.cents) : std::string();
    };
    p.onGranted = [handle](const PurchaseOrder&) {
        if (EquipShopPanel* owner = handle.Get()) {
            owner->DealDatas();
            owner->CreateCells();
            if (owner->pWindow) owner->pWindow->FreshOwnNum();
        }
    };
    flows.push_back({handle, std::make_unique<PurchaseFlow>(std::move(p))});
    flows.back().flow->Listen();
    return flows.back().flow.get();
}

[[maybe_unused]] const bool kEpicPurchaseInstalled = [] {
    EquipShopPanel::StartPurchase = [](EquipShopPanel* panel, const EquipEpicPurchase& purchase) {
        PurchaseOrder order;
        order.product = purchase.productId;
        order.name = purchase.productName;
        order.desc = purchase.description;
        order.cents = purchase.cents;
        order.price = purchase.cents / 100.0;
        order.item_id = purchase.cateId;
        FlowOf(panel)->Start(order);
    };
    return true;
}();

}  // namespace
